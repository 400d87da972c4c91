#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// The dates of the chat screens and the sidebar, in the user's locale and time zone:
// day and month names and the order of the fields are the locale's, the connecting
// words ("Oggi", "Ieri", "alle "…) are the program's. Days are counted in `zone`.
namespace DateLabels {

// "Oggi", "Ieri", else weekday, day and month, with the year only when it is not
// `now`'s: "lunedì 3 marzo".
QString dayLabel(const QDateTime &date, const QDateTime &now, const QLocale &locale = QLocale(),
                 const QTimeZone &zone = QTimeZone::systemTimeZone());
// Two-digit hour in the locale's hour cycle, without a morning or afternoon marker,
// and two-digit minute: "09:05", also for 21:05 in a 12-hour locale.
QString timeLabel(const QDateTime &date, const QLocale &locale = QLocale(),
                  const QTimeZone &zone = QTimeZone::systemTimeZone());
// Weekday, day, month, year, hour and minute: the help text of a bubble.
QString fullDateTimeLabel(const QDateTime &date, const QLocale &locale = QLocale(),
                          const QTimeZone &zone = QTimeZone::systemTimeZone());
// "alle 09:05", "ieri alle 09:05", "il 3 marzo alle 09:05": after a receipt's words.
QString dayTimeLabel(const QDateTime &date, const QDateTime &now, const QLocale &locale = QLocale(),
                     const QTimeZone &zone = QTimeZone::systemTimeZone());
// The time today, "Ieri", the short weekday within a week, else the two-digit date.
QString listDateLabel(const QDateTime &date, const QDateTime &now, const QLocale &locale = QLocale(),
                      const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace DateLabels
