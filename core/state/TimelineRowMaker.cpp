#include "state/TimelineRowMaker.h"

#include "support/EqualText.h"

namespace {

const Conversation &conversationOr(const ChatState &state, const QString &conversationID)
{
    static const Conversation none;
    const auto found = state.conversations.constFind(conversationID);
    return found == state.conversations.cend() ? none : *found;
}

} // namespace

TimelineRowMaker::TimelineRowMaker(const ChatState &state, const QString &conversationID,
                                   const QList<QString> &participants, const QDateTime &now)
    : m_state(state)
    , m_conversationID(conversationID)
    , m_myID(state.me ? state.me->id : QString())
    , m_hasConversation(state.conversations.contains(conversationID))
    , m_reach(conversationOr(state, conversationID), participants)
    , m_now(now)
{
}

Delivery TimelineRowMaker::delivery(const ChatMessage &message) const
{
    return isMine(message) && m_hasConversation ? m_reach.of(message.seq) : Delivery::sent();
}

Delivery TimelineRowMaker::delivery(const PendingMessage &entry)
{
    return entry.failure ? Delivery::failed(*entry.failure) : Delivery::sending();
}

std::optional<QuotedMessage> TimelineRowMaker::quote(const PendingMessage &entry) const
{
    // An outbox entry carries no server snapshot to fall back on.
    if (!entry.replyToSeq)
        return std::nullopt;
    const auto quoted = m_state.message(m_conversationID, *entry.replyToSeq);
    if (!quoted)
        return std::nullopt;
    return QuotedMessage{quoted->seq, quoted->authorID, quoted->text, quoted->isDeleted()};
}

TimelineMessage TimelineRowMaker::row(const ChatMessage &message) const
{
    TimelineMessage row;
    row.id = message.clientID;
    row.clientID = message.clientID;
    row.text = message.text;
    row.authorID = message.authorID;
    row.date = message.sentAt;
    row.isMine = isMine(message);
    row.delivery = delivery(message);
    row.seq = message.seq;
    row.quote = m_state.quote(message);
    row.isEdited = isEdited(message);
    row.isDeleted = message.isDeleted();
    row.reactions = message.reactions;
    row.canChange = m_state.canChange(message, m_now);
    return row;
}

TimelineMessage TimelineRowMaker::row(const PendingMessage &entry) const
{
    TimelineMessage row;
    row.id = entry.clientID;
    row.clientID = entry.clientID;
    row.text = entry.text;
    row.authorID = m_myID;
    row.date = entry.createdAt;
    row.isMine = true;
    row.delivery = delivery(entry);
    row.quote = quote(entry);
    return row;
}

// The cheap comparisons first: most rows are unchanged, and most changes show there.
bool TimelineRowMaker::isCurrent(const TimelineMessage &row, const ChatMessage &message) const
{
    return row.seq == message.seq && equalText(row.id, message.clientID) && equalText(row.clientID, message.clientID)
        && row.isMine == isMine(message) && row.isEdited == isEdited(message)
        && row.isDeleted == message.isDeleted() && equalText(row.authorID, message.authorID)
        && equalText(row.text, message.text) && row.date == message.sentAt && row.delivery == delivery(message) && row.reactions == message.reactions
        && row.canChange == m_state.canChange(message, m_now)
        && (!message.replyToSeq ? !row.quote : row.quote == m_state.quote(message));
}

bool TimelineRowMaker::isCurrent(const TimelineMessage &row, const PendingMessage &entry) const
{
    return row.seq == 0 && row.isMine && equalText(row.id, entry.clientID) && equalText(row.clientID, entry.clientID)
        && equalText(row.authorID, m_myID) && equalText(row.text, entry.text) && row.date == entry.createdAt
        && row.delivery == delivery(entry)
        && !row.isEdited && !row.isDeleted && row.reactions.isEmpty() && !row.canChange && row.quote == quote(entry);
}
