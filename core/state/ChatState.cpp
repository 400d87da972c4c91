/*
 * Folds what the server sends into the local state: a full welcome, single events and pages of
 * changes. A conversation has two revisions: its own is the highest heard of, while the one in
 * `revisions` says how far the cached messages have been brought up to date. staleRevision
 * compares the two to tell whether changes are still to be fetched. Edits to a known conversation
 * start from a const lookup and take a mutable one when a value really changes, so an event
 * without news does not detach shared data.
 */
#include "state/ChatState.h"

#include "state/ChatStateEdits.h"
#include "wire/ServerPayloads.h"

#include <algorithm>

using namespace ChatStateEdits;

void ChatState::clearTyping(const QString &userID, const QString &conversationID)
{
    const auto found = typing.constFind(conversationID);
    if (found == typing.cend())
        return;
    if (found->contains(userID)) {
        auto entry = typing.find(conversationID);
        entry->remove(userID);
        if (entry->isEmpty())
            typing.erase(entry);
    } else if (found->isEmpty()) {
        // An entry that is already empty is dropped here too, which keeps the rule that no empty
        // typing map stays.
        typing.remove(conversationID);
    }
}

// Raises the conversation's own revision even when the message is not cached, but leaves
// `revisions` alone. Callers move that mark themselves, because one message does not prove that
// earlier changes arrived.
void ChatState::applyUpdate(const ChatMessage &message)
{
    const auto known = conversations.constFind(message.conversationID);
    if (known == conversations.cend())
        return;
    const bool raisesRevision = message.revision > known->revision;
    const bool replacesLast = known->lastMessage && known->lastMessage->seq == message.seq
        && message.revision >= known->lastMessage->revision;
    if (raisesRevision || replacesLast) {
        Conversation &conversation = *conversations.find(message.conversationID);
        if (raisesRevision)
            conversation.revision = message.revision;
        if (replacesLast)
            conversation.lastMessage = message;
    }

    const QList<ChatMessage> *cached = cachedRun(messages, message.conversationID);
    if (!cached)
        return;
    const std::optional<qsizetype> index = positionOf(*cached, message.seq);
    // An older revision must not overwrite a newer cached one; an equal revision does replace it.
    if (!index || cached->at(*index).revision > message.revision)
        return;
    (*messages.find(message.conversationID))[*index] = message;
}

void ChatState::applyWelcome(const Welcome &welcome)
{
    // Another user's data must not leak into this account, so everything goes, the outbox
    // included. This has to run before `me` is overwritten, or the two ids could no longer differ.
    if (me && me->id != welcome.me.id)
        *this = ChatState();

    me = welcome.me;
    organization = welcome.organization;

    users.clear();
    for (const User &user : welcome.users)
        users.insert(user.id, user);
    // Inserted after the list, so this record wins if the list also holds the same user.
    users.insert(welcome.me.id, welcome.me);

    clients.clear();
    for (const ClientCompany &client : welcome.clients)
        clients.insert(client.id, client);

    QMap<QString, Conversation> merged;
    for (const Conversation &conversation : welcome.conversations) {
        merged.insert(conversation.id, conversation);
        const QList<ChatMessage> *cached = cachedRun(messages, conversation.id);
        const qint64 lastCached = cached ? cached->constLast().seq : 0;
        // The cache is ahead of the server's numbers, so it cannot be extended: with messages
        // cached up to 120 and a lastSeq of 100, the run is dropped. A cache that is merely behind
        // stays, and so does its revision mark, so that the missing part can be fetched.
        if (conversation.lastSeq < lastCached || conversation.revision < revisions.value(conversation.id, 0)) {
            removeKey(messages, conversation.id);
            removeKey(historyStart, conversation.id);
        }
        // With no cached messages nothing can be out of date, so the mark starts at the welcome's
        // revision. This also covers a run dropped just above.
        if (!cachedRun(messages, conversation.id)) {
            removeKey(messages, conversation.id); // an empty list is no cache either
            revisions.insert(conversation.id, conversation.revision);
        }
    }
    conversations = merged;

    // Conversations absent from the welcome lose their cached data and their unsent messages as
    // well.
    messages.removeIf([&](const auto &entry) { return !merged.contains(entry.key()); });
    historyStart.removeIf([&](const auto &entry) { return !merged.contains(entry.key()); });
    revisions.removeIf([&](const auto &entry) { return !merged.contains(entry.key()); });
    outbox.removeIf([&](const PendingMessage &pending) { return !merged.contains(pending.conversationID); });

    online = QSet<QString>(welcome.online.cbegin(), welcome.online.cend());
    typing.clear();
}

void ChatState::applyRead(const ReadEvent &event)
{
    const auto known = conversations.constFind(event.conversationID);
    if (known == conversations.cend())
        return;
    const qint64 seq = event.seq;
    // Reading implies delivery, so the event is old news only if both marks cover it. With read 5
    // and delivered 8, seq 7 raises read to 7 and leaves delivered at 8.
    if (seq <= known->reads.value(event.userID, 0) && seq <= known->delivered.value(event.userID, 0))
        return;
    Conversation &conversation = *conversations.find(event.conversationID);
    raiseMark(conversation.reads, event.userID, seq);
    raiseMark(conversation.delivered, event.userID, seq);
}

void ChatState::applyDelivered(const ReadEvent &event)
{
    const auto known = conversations.constFind(event.conversationID);
    if (known == conversations.cend() || event.seq <= known->delivered.value(event.userID, 0))
        return;
    raiseMark(conversations.find(event.conversationID)->delivered, event.userID, event.seq);
}

// With a mark of 7, revision 8 moves it to 8. Revision 9 would update the message and the
// conversation's revision but leave the mark at 7, so staleRevision answers 7 for a cached
// conversation until applyChanges closes the gap.
void ChatState::applyMessageUpdate(const ChatMessage &message)
{
    if (!conversations.contains(message.conversationID))
        return;
    applyUpdate(message);
    // Only the next revision moves the mark: a skipped one keeps the conversation stale.
    if (follows(revisions.value(message.conversationID, 0), message.revision))
        revisions.insert(message.conversationID, message.revision);
}

void ChatState::applyChanges(const ChangesPage &page)
{
    if (!conversations.contains(page.conversationID))
        return;
    for (const ChatMessage &message : page.messages) {
        if (message.conversationID == page.conversationID)
            applyUpdate(message);
    }
    // Unlike a single update, a page may move the mark by more than one, even if it holds no
    // messages. A late page with a lower revision does not move it back.
    if (page.revision > revisions.value(page.conversationID, 0))
        revisions.insert(page.conversationID, page.revision);
}

void ChatState::setPresence(const QString &userID, bool isOnline)
{
    if (isOnline) {
        if (!online.contains(userID))
            online.insert(userID);
        return;
    }
    if (online.contains(userID))
        online.remove(userID);
    // The const scan comes first because the mutable walk below detaches the map even if the user
    // types nowhere.
    const bool typesAnywhere = std::any_of(typing.cbegin(), typing.cend(),
                                           [&](const auto &users) { return users.contains(userID); });
    if (!typesAnywhere)
        return;
    for (auto it = typing.begin(); it != typing.end();) {
        it->remove(userID);
        // Erasing invalidates the iterator, so the walk goes on from the one that erase returns.
        it = it->isEmpty() ? typing.erase(it) : std::next(it);
    }
}

// For a known conversation the incoming fields win, except that read marks, delivery marks and the
// revision can only rise. The mark in `revisions` stays put, so a higher revision turns a cached
// conversation stale.
void ChatState::upsertConversation(const Conversation &conversation)
{
    const auto known = conversations.constFind(conversation.id);
    if (known == conversations.cend()) {
        conversations.insert(conversation.id, conversation);
        // Messages cached under this id keep their own mark; taking the new revision would hide
        // changes they lack.
        if (!cachedRun(messages, conversation.id))
            revisions.insert(conversation.id, conversation.revision);
        return;
    }
    Conversation merged = conversation;
    mergeMarks(merged.reads, known->reads);
    mergeMarks(merged.delivered, known->delivered);
    merged.revision = std::max(merged.revision, known->revision);
    if (merged != *known)
        conversations.insert(conversation.id, merged);
}

void ChatState::removeConversation(const QString &conversationID)
{
    removeKey(conversations, conversationID);
    removeKey(messages, conversationID);
    removeKey(historyStart, conversationID);
    removeKey(revisions, conversationID);
    removeKey(typing, conversationID);
    outbox.removeIf([&](const PendingMessage &pending) { return pending.conversationID == conversationID; });
}

void ChatState::upsertUser(const User &user)
{
    const auto known = users.constFind(user.id);
    if (known == users.cend() || *known != user)
        users.insert(user.id, user);
    // `me` is a separate copy of the user's record and has to follow it.
    if (me && me->id == user.id)
        me = user;
}

void ChatState::upsertClient(const ClientCompany &client)
{
    clients.insert(client.id, client);
}

// Passing no value clears the notes; an unknown client is ignored.
void ChatState::setClientNotes(const std::optional<QString> &notes, const QString &clientID)
{
    const auto known = clients.constFind(clientID);
    if (known == clients.cend() || known->notes == notes)
        return;
    clients.find(clientID)->notes = notes;
}

QList<PendingMessage> ChatState::unfailedOutbox() const
{
    QList<PendingMessage> waiting;
    std::copy_if(outbox.cbegin(), outbox.cend(), std::back_inserter(waiting),
                 [](const PendingMessage &pending) { return !pending.failure; });
    return waiting;
}

// Answers the revision to fetch changes after, or nothing when the conversation is unknown, has no
// cached messages or is up to date.
std::optional<qint64> ChatState::staleRevision(const QString &conversationID) const
{
    const auto known = conversations.constFind(conversationID);
    if (known == conversations.cend() || !cachedRun(messages, conversationID))
        return std::nullopt;
    const qint64 applied = revisions.value(conversationID, 0);
    if (applied < known->revision)
        return applied;
    return std::nullopt;
}
