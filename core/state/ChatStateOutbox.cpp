/*
 * Raises the user's read and delivery marks, keeps the outbox, tracks who is typing and cuts a
 * copy of the state down for storage. An outbox entry is created by makePending, may pass through
 * markFailed and resetFailure repeatedly, and leaves through removePending. Lookups go through
 * const access first and the containers are written only when something differs, because non-const
 * access to Qt's implicitly shared containers copies data that another ChatState still shares.
 */
#include "state/ChatState.h"

#include "state/ChatStateEdits.h"
#include "support/CharacterCount.h"
#include "wire/ServerPayloads.h"
#include "wire/WireProtocol.h"

#include <QUuid>

#include <algorithm>

using namespace ChatStateEdits;

// 0 means nothing read; it also covers an unknown conversation and a state without a current user.
qint64 ChatState::readMarker(const QString &conversationID) const
{
    if (!me)
        return 0;
    const auto known = conversations.constFind(conversationID);
    return known == conversations.cend() ? 0 : known->reads.value(me->id, 0);
}

// Moves the mark to the conversation's lastSeq, whether or not those messages are cached. The new
// mark is returned only when it moved, so a repeated call has nothing to report.
std::optional<qint64> ChatState::markRead(const QString &conversationID)
{
    if (!me)
        return std::nullopt;
    const auto known = conversations.constFind(conversationID);
    if (known == conversations.cend())
        return std::nullopt;
    const qint64 target = known->lastSeq;
    if (known->reads.value(me->id, 0) >= target)
        return std::nullopt;
    Conversation &conversation = *conversations.find(conversationID);
    raiseMark(conversation.reads, me->id, target);
    // What has been read has also been delivered, so the delivered mark must not stay behind.
    raiseMark(conversation.delivered, me->id, target);
    return target;
}

std::optional<qint64> ChatState::markDelivered(const QString &conversationID)
{
    if (!me)
        return std::nullopt;
    const auto known = conversations.constFind(conversationID);
    const QList<ChatMessage> *cached = cachedRun(messages, conversationID);
    if (known == conversations.cend() || !cached)
        return std::nullopt;
    // What the client holds, not what the server announced.
    const qint64 target = cached->constLast().seq;
    if (known->delivered.value(me->id, 0) >= target)
        return std::nullopt;
    raiseMark(conversations.find(conversationID)->delivered, me->id, target);
    return target;
}

namespace {

// An index rather than an iterator, since the write through outbox[index] may detach the list. -1
// when no entry has the identifier.
qsizetype pendingIndex(const QList<PendingMessage> &outbox, const QString &clientID)
{
    const auto found = std::find_if(outbox.cbegin(), outbox.cend(),
                                    [&](const PendingMessage &pending) { return pending.clientID == clientID; });
    return found == outbox.cend() ? -1 : found - outbox.cbegin();
}

} // namespace

void ChatState::markFailed(const QString &clientID, const QString &failure)
{
    const qsizetype index = pendingIndex(outbox, clientID);
    // An entry without a failure differs from any text, even an empty one, so its first failure is
    // recorded.
    if (index >= 0 && outbox.at(index).failure != failure)
        outbox[index].failure = failure;
}

// The entry keeps its identifier and its place in the queue, and is returned even if it had not
// failed; nothing is returned only when it is gone.
std::optional<PendingMessage> ChatState::resetFailure(const QString &clientID)
{
    const qsizetype index = pendingIndex(outbox, clientID);
    if (index < 0)
        return std::nullopt;
    if (outbox.at(index).failure)
        outbox[index].failure.reset();
    return outbox.at(index);
}

std::optional<PendingMessage> ChatState::makePending(const QString &text, const QString &conversationID,
                                                     std::optional<qint64> replyToSeq)
{
    // The limit applies to the trimmed text, which is also what gets queued; text of whitespace
    // alone is refused.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || exceedsCharacters(trimmed, WireProtocol::maxTextLength)
        || !conversations.contains(conversationID))
        return std::nullopt;
    PendingMessage pending{
        QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(),
        conversationID,
        trimmed,
        QDateTime::currentDateTimeUtc(),
        std::nullopt,
        replyToSeq,
    };
    outbox.append(pending);
    return pending;
}

void ChatState::removePending(const QString &clientID)
{
    outbox.removeIf([&](const PendingMessage &pending) { return pending.clientID == clientID; });
}

void ChatState::setTyping(const TypingEvent &event, const QDateTime &at)
{
    if (me && event.userID == me->id)
        return;
    if (event.isTyping) {
        // A repeated event overwrites the expiry, so the indicator lasts typingLifetime from the
        // latest one.
        typing[event.conversationID].insert(event.userID, at.addDuration(typingLifetime));
        return;
    }
    const auto found = typing.constFind(event.conversationID);
    if (found == typing.cend() || !found->contains(event.userID))
        return;
    auto entry = typing.find(event.conversationID);
    entry->remove(event.userID);
    if (entry->isEmpty())
        typing.erase(entry);
}

void ChatState::pruneTyping(const QDateTime &now)
{
    const auto expired = [&](const QDateTime &expiry) { return expiry <= now; };
    // A read-only pass first: the loop below uses non-const iterators, which would detach typing
    // even if nothing had expired.
    const bool anyExpired = std::any_of(typing.cbegin(), typing.cend(), [&](const auto &users) {
        return users.isEmpty() || std::any_of(users.cbegin(), users.cend(), expired);
    });
    if (!anyExpired)
        return;
    for (auto it = typing.begin(); it != typing.end();) {
        it->removeIf([&](const auto &entry) { return expired(entry.value()); });
        it = it->isEmpty() ? typing.erase(it) : std::next(it);
    }
}

ChatState ChatState::storageSnapshot(qsizetype limit) const
{
    ChatState snapshot = *this;
    snapshot.online.clear();
    snapshot.typing.clear();
    // A negative limit counts as 0, which drops every run.
    limit = std::max<qsizetype>(limit, 0);
    const bool trims = std::any_of(messages.cbegin(), messages.cend(),
                                   [&](const QList<ChatMessage> &run) { return run.size() > limit || run.isEmpty(); });
    if (!trims)
        return snapshot;
    for (auto it = snapshot.messages.begin(); it != snapshot.messages.end();) {
        // With limit 2, a run of seqs 5, 6, 7 is sliced from index 1 and keeps 6 and 7.
        if (it->size() > limit)
            *it = it->sliced(it->size() - limit);
        it = it->isEmpty() ? snapshot.messages.erase(it) : std::next(it);
    }
    return snapshot;
}
