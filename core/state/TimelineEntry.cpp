#include "state/TimelineEntry.h"

using namespace Qt::Literals::StringLiterals;

QString TimelineEntry::id() const
{
    switch (kind()) {
    case Kind::Day: {
        const Day &day = std::get<Day>(payload);
        // Integer division cuts toward zero, before 1970 as well.
        QString id = u"giorno-"_s + QString::number(day.start.toMSecsSinceEpoch() / 1000);
        if (day.occurrence > 1)
            id += u'-' + QString::number(day.occurrence);
        return id;
    }
    case Kind::Unread:
        return u"non-letti"_s;
    case Kind::Message:
        return std::get<TimelineMessage>(payload).id;
    }
    Q_UNREACHABLE();
    return {};
}
