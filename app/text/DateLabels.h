#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// The dates of the chat screens and the sidebar. The program speaks Italian only, so
// day and month names, and every date inside a sentence, are Italian whatever the
// system's locale; `locale`, the user's locale settings, decides only the clock (12 or
// 24 hours, and what stands between hour and minute) and the order of a date written
// in digits. Days are counted in `zone`.
namespace DateLabels {

// "Oggi", "Ieri", else weekday, day and month, with the year only when it is not
// `now`'s: "lunedì 3 marzo". Nothing in it follows `locale`.
QString dayLabel(const QDateTime &date, const QDateTime &now, const QLocale &locale = QLocale(),
                 const QTimeZone &zone = QTimeZone::systemTimeZone());
// Two-digit hour in the locale's hour cycle, without a morning or afternoon marker,
// and two-digit minute: "09:05", also for 21:05 in a 12-hour locale.
QString timeLabel(const QDateTime &date, const QLocale &locale = QLocale(),
                  const QTimeZone &zone = QTimeZone::systemTimeZone());
// Weekday, day, month, year, hour and minute, on the user's clock: the help text of a
// bubble.
QString fullDateTimeLabel(const QDateTime &date, const QLocale &locale = QLocale(),
                          const QTimeZone &zone = QTimeZone::systemTimeZone());
// "alle 09:05", "ieri alle 09:05", "il 3 marzo alle 09:05": after a receipt's words.
QString dayTimeLabel(const QDateTime &date, const QDateTime &now, const QLocale &locale = QLocale(),
                     const QTimeZone &zone = QTimeZone::systemTimeZone());
// The time today, "Ieri", the short weekday within a week ("lun"), else the date in
// two-digit fields in the locale's order.
QString listDateLabel(const QDateTime &date, const QDateTime &now, const QLocale &locale = QLocale(),
                      const QTimeZone &zone = QTimeZone::systemTimeZone());

// The day alone in its long form, for an Italian sentence: "5 marzo 2025".
QString longDateLabel(const QDateTime &date, const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace DateLabels
