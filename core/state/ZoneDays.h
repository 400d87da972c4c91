#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <vector>

// The calendar days of a time zone, each worked out once: converting an instant to a
// local date is the costly step of laying out a timeline, and its rows fall on a few
// days.
class ZoneDays
{
public:
    explicit ZoneDays(const QTimeZone &zone = QTimeZone::utc())
        : m_zone(zone)
    {
    }

    const QTimeZone &zone() const { return m_zone; }
    // The day of `instant` in the zone; none for an invalid instant.
    QDate dayOf(const QDateTime &instant);
    // Where `day` starts, in UTC; none for an invalid day.
    QDateTime startOf(QDate day);

private:
    struct Day {
        qint64 startMSecs;
        qint64 endMSecs;
        QDate date;
    };

    const Day &found(QDate date);

    QTimeZone m_zone;
    std::vector<Day> m_days; // in order, none overlapping
    size_t m_last = 0;       // consecutive look-ups mostly hit one day
};
