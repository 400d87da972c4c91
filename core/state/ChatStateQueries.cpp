/*
 * Answers questions about a ChatState without changing it: unread counts, the order of
 * conversations, who takes part, who is typing or online, and how far a message has got. Delivery
 * builds on otherParticipants, which in turn builds on the member list or on staffUsers and
 * clientUsers. An identifier that is not known gives a neutral answer (0, an empty list, "sent")
 * instead of an error, so callers need not check first.
 */
#include "state/ChatState.h"
#include "state/Delivery.h"
#include "state/SortOrder.h"
#include "support/EqualText.h"
#include "wire/WireProtocol.h"

#include <QtNumeric>

#include <algorithm>
#include <limits>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 maxCount = std::numeric_limits<qint64>::max();

// lastSeq and the marker are read as the server sent them, so the difference may
// not fit: it saturates instead of wrapping.
qint64 unreadBetween(qint64 lastSeq, qint64 readMarker)
{
    if (readMarker >= lastSeq)
        return 0;
    qint64 count = 0;
    // Only a positive difference can overflow here, as the marker is below lastSeq, so the maximum
    // is the right end to saturate at. 12 and 9 give 3; the largest qint64 and a marker of -1 give
    // maxCount.
    return qSubOverflow(lastSeq, readMarker, &count) ? maxCount : count;
}

// Conversation order as a lexicographic key: with a last message before without,
// newer before older, then title order. The title is collated only on a tie, which
// is rare: conversations mostly differ by their last message.
struct ConversationKey {
    // Points into the caller's conversation, which must stay in place as long as the key is used.
    const Conversation *conversation;
    bool hasLastMessage;
    // 0 without a last message. Two such conversations therefore tie, and compareByLastMessage
    // never weighs this 0 against a real time because it compares hasLastMessage first.
    qint64 lastSentMSecs;

    explicit ConversationKey(const Conversation &conversation)
        : conversation(&conversation)
        , hasLastMessage(conversation.lastMessage.has_value())
        , lastSentMSecs(hasLastMessage ? conversation.lastMessage->sentAt.toMSecsSinceEpoch() : 0)
    {
    }

    // Below 0 when this one comes first by its last message, 0 on a tie.
    int compareByLastMessage(const ConversationKey &other) const
    {
        if (hasLastMessage != other.hasLastMessage)
            return hasLastMessage ? -1 : 1;
        if (lastSentMSecs != other.lastSentMSecs)
            return lastSentMSecs > other.lastSentMSecs ? -1 : 1;
        return 0;
    }

    bool precedes(const ConversationKey &other, const QCollator &collator) const
    {
        const int byLastMessage = compareByLastMessage(other);
        return byLastMessage != 0 ? byLastMessage < 0 : collator.compare(conversation->title, other.conversation->title) < 0;
    }
};

QList<QString> idsOf(const QList<User> &users)
{
    QList<QString> ids;
    ids.reserve(users.size());
    for (const User &user : users)
        ids.append(user.id);
    return ids;
}

} // namespace

// Counts sequence numbers past the read mark, not cached messages, so history that was never
// loaded counts too.
qint64 ChatState::unreadCount(const QString &conversationID) const
{
    const auto conversation = conversations.constFind(conversationID);
    if (conversation == conversations.cend())
        return 0;
    return unreadBetween(conversation->lastSeq, readMarker(conversationID));
}

qint64 ChatState::totalUnread() const
{
    // readMarker's rule on the conversation at hand: looking each one up again by id
    // would double the cost of this walk, which runs on every redraw of the badge.
    const QString *myID = me ? &me->id : nullptr;
    qint64 total = 0;
    for (const Conversation &conversation : conversations) {
        // Without a current user the mark is 0, as in readMarker, and the whole of lastSeq counts
        // as unread.
        const qint64 readMark = myID ? conversation.reads.value(*myID, 0) : 0;
        // No summand is negative, so once the sum overflows, later conversations could not bring
        // it back and the walk can stop.
        if (qAddOverflow(total, unreadBetween(conversation.lastSeq, readMark), &total))
            return maxCount;
    }
    return total;
}

QList<Conversation> ChatState::sortedConversations() const
{
    // One collator serves the whole sort.
    const QCollator collator = SortOrder::titleCollator();
    std::vector<ConversationKey> keys;
    keys.reserve(conversations.size());
    for (const Conversation &conversation : conversations)
        keys.emplace_back(conversation);
    // Stable, so ties keep the map's order and the list does not flicker.
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const ConversationKey &a, const ConversationKey &b) { return a.precedes(b, collator); });

    QList<Conversation> sorted;
    sorted.reserve(conversations.size());
    // The keys still point into conversations; the copies are made only now, once each, in the
    // final order.
    for (const ConversationKey &key : keys)
        sorted.append(*key.conversation);
    return sorted;
}

// The same order as sortedConversations, for a single pair. Conversations that tie in title as
// well precede each other in neither direction.
bool ChatState::conversationPrecedes(const Conversation &a, const Conversation &b)
{
    // Making a collator costs more than the rest, so only a tie makes one.
    const int byLastMessage = ConversationKey(a).compareByLastMessage(ConversationKey(b));
    return byLastMessage != 0 ? byLastMessage < 0 : SortOrder::titleCollator().compare(a.title, b.title) < 0;
}

// A group is passed over even if its clientID matches.
std::optional<Conversation> ChatState::directConversation(const QString &clientID) const
{
    for (const Conversation &conversation : conversations) {
        if (!conversation.isGroup() && conversation.clientID == clientID)
            return conversation;
    }
    return std::nullopt;
}

// The users whose receipts count for one's own messages: in a group the other members, in a direct
// conversation the opposite side. A client faces all staff users, a staff user all users of that
// client.
QList<QString> ChatState::otherParticipants(const QString &conversationID) const
{
    const auto conversation = conversations.constFind(conversationID);
    if (!me || conversation == conversations.cend())
        return {};
    if (conversation->isGroup()) {
        // A group whose members are not known yields no one, and delivery then stays at "sent".
        QList<QString> ids = conversation->memberIDs.value_or(QList<QString>());
        ids.removeAll(me->id);
        return ids;
    }
    if (me->role == Role::Client)
        return idsOf(staffUsers());
    if (!conversation->clientID)
        return {};
    return idsOf(clientUsers(*conversation->clientID));
}

// Gathers the participants anew on each call, which for a direct conversation walks and sorts the
// users. For many messages of one conversation, a single Delivery::Reach does that work once.
Delivery ChatState::delivery(qint64 seq, const QString &conversationID) const
{
    const auto conversation = conversations.constFind(conversationID);
    if (conversation == conversations.cend())
        return Delivery::sent();
    return Delivery::ofSeq(seq, *conversation, otherParticipants(conversationID));
}

bool ChatState::isRead(qint64 seq, const QString &conversationID) const
{
    return delivery(seq, conversationID) == Delivery::read();
}

// Members without an entry in users are left out, so the result can be shorter than memberIDs.
QList<User> ChatState::members(const QString &conversationID) const
{
    const auto conversation = conversations.constFind(conversationID);
    if (conversation == conversations.cend() || !conversation->memberIDs)
        return {};
    QList<User> result;
    for (const QString &memberID : *conversation->memberIDs) {
        const auto user = users.constFind(memberID);
        if (user != users.cend())
            result.append(*user);
    }
    SortOrder::sortByName(result);
    return result;
}

QList<User> ChatState::clientUsers(const QString &clientID) const
{
    QList<User> result;
    for (const User &user : users) {
        if (user.role == Role::Client && user.clientID == clientID)
            result.append(user);
    }
    SortOrder::sortByName(result);
    return result;
}

// Includes the current user when that is a staff user, unlike isStaffOnline.
QList<User> ChatState::staffUsers() const
{
    QList<User> result;
    for (const User &user : users) {
        if (user.role == Role::Staff)
            result.append(user);
    }
    SortOrder::sortByName(result);
    return result;
}

QList<User> ChatState::typingUsers(const QString &conversationID, const QDateTime &now) const
{
    const auto entries = typing.constFind(conversationID);
    if (entries == typing.cend())
        return {};
    QList<User> result;
    for (auto it = entries->cbegin(); it != entries->cend(); ++it) {
        // An indicator whose expiry is now has expired, as in pruneTyping.
        if (it.value() <= now)
            continue;
        const auto user = users.constFind(it.key());
        // Someone typing who is not in users has no name to show and is left out.
        if (user != users.cend())
            result.append(*user);
    }
    SortOrder::sortByName(result);
    return result;
}

// An unknown user gets a fixed Italian word, so the result does not tell whether the user exists.
QString ChatState::name(const QString &userID) const
{
    const auto user = users.constFind(userID);
    return user == users.cend() ? u"Utente"_s : user->name;
}

bool ChatState::isStaffOnline() const
{
    return std::any_of(users.cbegin(), users.cend(), [&](const User &user) {
        // The current user's own presence does not count; without a current user nobody is
        // excluded.
        return user.role == Role::Staff && !(me && user.id == me->id) && online.contains(user.id);
    });
}

bool ChatState::isClientOnline(const QString &clientID) const
{
    return std::any_of(users.cbegin(), users.cend(), [&](const User &user) {
        return user.role == Role::Client && user.clientID == clientID && online.contains(user.id);
    });
}

// Keeps the queue order, which timeline relies on for the rows after the stored messages.
QList<PendingMessage> ChatState::pending(const QString &conversationID) const
{
    QList<PendingMessage> result;
    for (const PendingMessage &entry : outbox) {
        if (entry.conversationID == conversationID)
            result.append(entry);
    }
    return result;
}

// The quoted message is looked up in the cache through `this->`, as the parameter hides the method
// of the same name. If it is not cached, the reply that came with the message is used.
std::optional<QuotedMessage> ChatState::quote(const ChatMessage &message) const
{
    if (!message.replyToSeq)
        return std::nullopt;
    // The live copy wins over the server's snapshot, so later edits and deletions show.
    if (const auto quoted = this->message(message.conversationID, *message.replyToSeq))
        return QuotedMessage{*message.replyToSeq, quoted->authorID, quoted->text, quoted->isDeleted()};
    return message.reply;
}

bool ChatState::canChange(const ChatMessage &message, const QDateTime &now) const
{
    using std::chrono::milliseconds;
    // The limit is exclusive: a message exactly editWindow old can no longer be changed. One dated
    // after `now` has a negative age and passes.
    return me && equalText(message.authorID, me->id) && !message.isDeleted()
        && message.sentAt.msecsTo(now) < milliseconds(WireProtocol::editWindow).count();
}
