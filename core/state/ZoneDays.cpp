#include "state/ZoneDays.h"

#include <algorithm>

QDate ZoneDays::dayOf(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    const qint64 msecs = instant.toMSecsSinceEpoch();
    if (m_last < m_days.size() && msecs >= m_days[m_last].startMSecs && msecs < m_days[m_last].endMSecs)
        return m_days[m_last].date;
    const auto after = std::upper_bound(m_days.cbegin(), m_days.cend(), msecs,
                                        [](qint64 at, const Day &day) { return at < day.startMSecs; });
    if (after != m_days.cbegin() && msecs < std::prev(after)->endMSecs) {
        m_last = size_t(std::prev(after) - m_days.cbegin());
        return m_days[m_last].date;
    }
    return found(instant.toTimeZone(m_zone).date()).date;
}

QDateTime ZoneDays::startOf(QDate day)
{
    if (!day.isValid())
        return {};
    return QDateTime::fromMSecsSinceEpoch(found(day).startMSecs, Qt::UTC);
}

const ZoneDays::Day &ZoneDays::found(QDate date)
{
    const auto at = std::lower_bound(m_days.cbegin(), m_days.cend(), date,
                                     [](const Day &day, QDate wanted) { return day.date < wanted; });
    if (at != m_days.cend() && at->date == date) {
        m_last = size_t(at - m_days.cbegin());
        return *at;
    }
    const Day day{date.startOfDay(m_zone).toMSecsSinceEpoch(), date.addDays(1).startOfDay(m_zone).toMSecsSinceEpoch(),
                  date};
    const auto inserted = m_days.insert(at, day);
    m_last = size_t(inserted - m_days.begin());
    return *inserted;
}
