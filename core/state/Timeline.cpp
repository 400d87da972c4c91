#include "state/Timeline.h"

#include "state/Delivery.h"

#include <QDate>
#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// Converting an instant to a local date is the costly step; consecutive rows mostly
// fall on one day, so the bounds of the last day found answer them.
class DayCursor
{
public:
    explicit DayCursor(const QTimeZone &zone)
        : m_zone(zone)
    {
    }

    QDate dayOf(const QDateTime &instant)
    {
        const qint64 msecs = instant.toMSecsSinceEpoch();
        if (msecs >= m_startMSecs && msecs < m_endMSecs)
            return m_day;
        m_day = instant.toTimeZone(m_zone).date();
        m_startMSecs = m_day.startOfDay(m_zone).toMSecsSinceEpoch();
        m_endMSecs = m_day.addDays(1).startOfDay(m_zone).toMSecsSinceEpoch();
        return m_day;
    }

private:
    QTimeZone m_zone;
    QDate m_day;
    qint64 m_startMSecs = 0;
    qint64 m_endMSecs = 0; // empty until the first look-up
};

// A negative difference counts as less, so a row dated before its predecessor joins it.
bool isWithinGroupingWindow(const QDateTime &earlier, const QDateTime &later)
{
    using std::chrono::milliseconds;
    return earlier.msecsTo(later) < milliseconds(timelineGroupingWindow).count();
}

bool isStoredState(const Delivery &delivery)
{
    const auto state = delivery.state();
    return state == Delivery::State::Sent || state == Delivery::State::Delivered || state == Delivery::State::Read;
}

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
                              std::optional<qint64> lastReadSeq, const QDateTime &now, const QTimeZone &zone)
{
    const QString myID = state.me ? state.me->id : QString();
    const auto conversation = state.conversations.constFind(conversationID);
    const QList<ChatMessage> cached = state.messages.value(conversationID);
    const QList<PendingMessage> pending = state.pending(conversationID);

    QList<TimelineMessage> rows;
    rows.reserve(cached.size() + pending.size());

    // Receipts count per participant, so the participants are found once, not per row.
    std::optional<QList<QString>> participants;
    for (const ChatMessage &message : cached) {
        TimelineMessage row;
        row.id = message.clientID;
        row.clientID = message.clientID;
        row.text = message.text;
        row.authorID = message.authorID;
        row.date = message.sentAt;
        row.isMine = state.me && message.authorID == myID;
        if (row.isMine && conversation != state.conversations.cend()) {
            if (!participants)
                participants = state.otherParticipants(conversationID);
            row.delivery = Delivery::ofSeq(message.seq, *conversation, *participants);
        }
        row.seq = message.seq;
        row.quote = state.quote(message);
        row.isEdited = message.editedAt.has_value() && !message.isDeleted();
        row.isDeleted = message.isDeleted();
        row.reactions = message.reactions;
        row.canChange = state.canChange(message, now);
        rows.append(std::move(row));
    }
    for (const PendingMessage &entry : pending) {
        TimelineMessage row;
        row.id = entry.clientID;
        row.clientID = entry.clientID;
        row.text = entry.text;
        row.authorID = myID;
        row.date = entry.createdAt;
        row.isMine = true;
        row.delivery = entry.failure ? Delivery::failed(*entry.failure) : Delivery::sending();
        row.showsStatus = true;
        // An outbox entry carries no server snapshot to fall back on.
        if (entry.replyToSeq) {
            if (const auto quoted = state.message(conversationID, *entry.replyToSeq))
                row.quote = QuotedMessage{quoted->seq, quoted->authorID, quoted->text, quoted->isDeleted()};
        }
        rows.append(std::move(row));
    }

    qsizetype firstUnread = -1;
    qint64 unreadCount = 0;
    if (lastReadSeq) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const TimelineMessage &row = rows.at(i);
            if (firstUnread < 0 && !row.isMine && row.seq > *lastReadSeq)
                firstUnread = i;
            if (firstUnread >= 0 && !row.isMine && row.seq > 0)
                ++unreadCount;
        }
    }

    // Only the newest own stored message shows its state, and only while no newer
    // own message is still being sent.
    bool newerSending = false;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        TimelineMessage &row = rows[i];
        if (!row.isMine)
            continue;
        if (isStoredState(row.delivery)) {
            row.showsStatus = !newerSending;
            break;
        }
        newerSending = newerSending || row.delivery.state() == Delivery::State::Sending;
    }

    DayCursor cursor(zone);
    QList<QDate> days;
    days.reserve(rows.size());
    for (const TimelineMessage &row : rows)
        days.append(cursor.dayOf(row.date));

    QList<TimelineEntry> entries;
    entries.reserve(rows.size() + 8);
    QHash<QDate, int> daySeparators;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        TimelineMessage &row = rows[i];
        bool separated = false;
        if (i == 0 || days.at(i - 1) != days.at(i)) {
            const int occurrence = ++daySeparators[days.at(i)];
            entries.append(TimelineEntry::day(days.at(i).startOfDay(zone).toUTC(), occurrence));
            separated = true;
        }
        if (i == firstUnread) {
            entries.append(TimelineEntry::unread(unreadCount));
            separated = true;
        }
        if (!row.isMine) {
            const TimelineMessage *prev = i > 0 ? &rows.at(i - 1) : nullptr;
            row.showsAuthor = separated || prev->authorID != row.authorID
                || !isWithinGroupingWindow(prev->date, row.date);
        }
        if (i + 1 < rows.size()) {
            const TimelineMessage &next = rows.at(i + 1);
            row.continues = days.at(i + 1) == days.at(i) && next.authorID == row.authorID
                && isWithinGroupingWindow(row.date, next.date) && i + 1 != firstUnread;
        }
        entries.append(TimelineEntry::message(std::move(row)));
    }

    makeMessageIDsUnique(entries);
    return entries;
}
