#include "state/TimelineEntry.h"

namespace {

constexpr QLatin1StringView dayPrefix("giorno-");
constexpr QLatin1StringView unreadID("non-letti");

} // namespace

QString TimelineEntry::id() const
{
    switch (kind()) {
    case Kind::Day: {
        const Day &day = std::get<Day>(payload);
        // Integer division cuts toward zero, before 1970 as well.
        QString id = dayPrefix + QString::number(day.start.toMSecsSinceEpoch() / 1000);
        if (day.occurrence > 1)
            id += u'-' + QString::number(day.occurrence);
        return id;
    }
    case Kind::Unread:
        return unreadID;
    case Kind::Message:
        return std::get<TimelineMessage>(payload).id;
    }
    Q_UNREACHABLE();
    return {};
}

bool TimelineEntry::mayNameSeparator(const QString &id)
{
    return id.startsWith(dayPrefix) || id == unreadID;
}
