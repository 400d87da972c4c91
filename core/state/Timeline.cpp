#include "state/Timeline.h"

#include "state/TimelineLayout.h"
#include "state/TimelineRowMaker.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace {

// Client identifiers are chosen by clients, so two rows can share one (a second
// send under the same identifier, or an outbox entry whose stored copy arrived
// before its acknowledgement), and one can even look like a separator's id. The
// first row keeps its identifier; a later one gets the first free "-n" suffix.
void makeMessageIDsUnique(QList<TimelineEntry> &entries)
{
    QSet<QString> used;
    used.reserve(entries.size());
    for (const TimelineEntry &entry : entries) {
        if (entry.kind() != TimelineEntry::Kind::Message)
            used.insert(entry.id());
    }
    for (TimelineEntry &entry : entries) {
        auto *row = std::get_if<TimelineMessage>(&entry.payload);
        if (!row)
            continue;
        if (used.contains(row->id)) {
            const QString base = row->id;
            for (qint64 n = 2; used.contains(row->id); ++n)
                row->id = base + u'-' + QString::number(n);
        }
        used.insert(row->id);
    }
}

} // namespace

QList<TimelineEntry> timeline(const ChatState &state, const QString &conversationID,
                              std::optional<qint64> lastReadSeq, const QDateTime &now, const QTimeZone &zone,
                              std::optional<qsizetype> shownMessages)
{
    const TimelineRowMaker maker(state, conversationID, state.otherParticipants(conversationID), now);
    const QList<ChatMessage> cached = state.messages.value(conversationID);
    const qsizetype first = shownMessages ? cached.size() - std::clamp(*shownMessages, qsizetype(0), cached.size()) : 0;
    const QList<PendingMessage> pending = state.pending(conversationID);

    QList<TimelineMessage> rows;
    rows.reserve(cached.size() - first + pending.size());
    for (qsizetype i = first; i < cached.size(); ++i)
        rows.append(maker.row(cached.at(i)));
    for (const PendingMessage &entry : pending)
        rows.append(maker.row(entry));

    std::vector<const TimelineMessage *> order;
    order.reserve(size_t(rows.size()));
    for (const TimelineMessage &row : std::as_const(rows))
        order.push_back(&row);
    ZoneDays days(zone);
    const TimelineLayout layout = TimelineLayout::of(order, lastReadSeq, days);

    QList<TimelineEntry> entries;
    entries.reserve(rows.size() + 8);
    QHash<QDate, int> daySeparators;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QDate day = layout.rows[size_t(i)].day;
        if (layout.rows[size_t(i)].startsDay)
            entries.append(TimelineEntry::day(days.startOf(day), ++daySeparators[day]));
        if (i == layout.firstUnread)
            entries.append(TimelineEntry::unread(layout.unreadCount));
        layout.applyTo(rows[i], i);
        entries.append(TimelineEntry::message(std::move(rows[i])));
    }

    makeMessageIDsUnique(entries);
    return entries;
}
