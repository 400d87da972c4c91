/*
 * Keeps one consecutive run of messages per conversation and decides which page of history is
 * needed next. insert extends the run at its end or reports why it could not, and applyHistory
 * merges a fetched page and keeps the consecutive tail. catchUpDirection asks for what is missing
 * after the run, neededHistory for what lies before it. Both read `lastSeq`, which insert raises
 * even for a message it does not store, so a gap stays visible until a page closes it.
 */
#include "state/ChatState.h"

#include "state/ChatStateEdits.h"
#include "wire/ServerPayloads.h"

#include <QSet>

#include <iterator>

using namespace ChatStateEdits;

// The conversation's record is updated before the run is looked at. With a run ending at 10, seq
// 13 sets lastSeq to 13 but is not stored; the result is a gap after 10, and catchUpDirection then
// asks for messages newer than 10.
InsertResult ChatState::insert(const ChatMessage &message)
{
    const QString &conversationID = message.conversationID;
    const auto known = conversations.constFind(conversationID);
    if (known == conversations.cend())
        return InsertResult::unknownConversation();

    // The server's copy of a message this client sent confirms it.
    if (me && message.authorID == me->id)
        removePending(message.clientID);

    const bool isNewest = message.seq > known->lastSeq;
    const bool replacesLast = !isNewest && known->lastMessage && known->lastMessage->seq == message.seq
        && known->lastMessage->revision <= message.revision;
    // Writing a message counts as having received and read everything up to it, so the author's
    // own marks rise too.
    const bool raisesMarks = message.seq > known->reads.value(message.authorID, 0)
        || message.seq > known->delivered.value(message.authorID, 0);
    if (isNewest || replacesLast || raisesMarks) {
        Conversation &conversation = *conversations.find(conversationID);
        if (isNewest)
            conversation.lastSeq = message.seq;
        if (isNewest || replacesLast)
            conversation.lastMessage = message;
        raiseMark(conversation.reads, message.authorID, message.seq);
        raiseMark(conversation.delivered, message.authorID, message.seq);
    }

    // A message from someone ends their typing notice, even if the message is not stored below.
    clearTyping(message.authorID, conversationID);

    const QList<ChatMessage> *cached = cachedRun(messages, conversationID);
    if (!cached) {
        // The message starts a run by itself; neededHistory can then ask for what came before it.
        messages.insert(conversationID, QList<ChatMessage>{message});
        return InsertResult::added();
    }
    const qint64 lastCached = cached->constLast().seq;
    if (message.seq > lastCached && !follows(lastCached, message.seq))
        return InsertResult::gap(lastCached);
    if (follows(lastCached, message.seq)) {
        messages.find(conversationID)->append(message);
        return InsertResult::added();
    }
    // Not put in front, since the messages between it and the run may be missing.
    if (message.seq < cached->constFirst().seq)
        return InsertResult::older();

    const std::optional<qsizetype> index = positionOf(*cached, message.seq);
    // An equal revision with different content still replaces the cached copy. The result is a
    // duplicate whether or not anything was replaced.
    if (index && cached->at(*index).revision <= message.revision && cached->at(*index) != message)
        (*messages.find(conversationID))[*index] = message;
    return InsertResult::duplicate();
}

void ChatState::applyHistory(const HistoryPage &page, const HistoryDirection &direction)
{
    const QString &conversationID = page.conversationID;
    if (!conversations.contains(conversationID))
        return;

    // Messages of this user found in the page have reached the server, so their outbox entries
    // must go or they would show twice.
    if (me) {
        QSet<QString> confirmed;
        for (const ChatMessage &message : page.messages) {
            if (message.authorID == me->id)
                confirmed.insert(message.clientID);
        }
        if (!confirmed.isEmpty())
            outbox.removeIf([&](const PendingMessage &pending) { return confirmed.contains(pending.clientID); });
    }

    // Keyed by seq, so overlapping messages collapse into one and the walk below meets them in
    // order.
    QMap<qint64, ChatMessage> bySeq;
    if (const QList<ChatMessage> *cached = cachedRun(messages, conversationID)) {
        for (const ChatMessage &message : *cached)
            bySeq.insert(message.seq, message);
    }
    std::optional<qint64> pageFirst;
    for (const ChatMessage &message : page.messages) {
        if (message.conversationID != conversationID)
            continue;
        // Taken before the revision check, so a message that loses to a newer cached copy still
        // counts as the page's start.
        if (!pageFirst || message.seq < *pageFirst)
            pageFirst = message.seq;
        const auto held = bySeq.constFind(message.seq);
        // On equal revisions the page wins over the cache.
        if ((held == bySeq.cend() ? 0 : held->revision) > message.revision)
            continue;
        bySeq.insert(message.seq, message);
    }

    // Only the consecutive run that ends at the newest message survives.
    auto runStart = bySeq.cend();
    // Walks back from the newest message until a seq is missing. A cached 40 to 45 joined by a
    // page of 30 to 39 gives 30 to 45; a page of 50 to 60 instead leaves just 50 to 60, and the
    // old run is dropped.
    while (runStart != bySeq.cbegin()) {
        const auto before = std::prev(runStart);
        if (runStart != bySeq.cend() && !follows(before.key(), runStart.key()))
            break;
        runStart = before;
    }
    QList<ChatMessage> run;
    run.reserve(std::distance(runStart, bySeq.cend()));
    for (auto it = runStart; it != bySeq.cend(); ++it)
        run.append(it.value());

    std::optional<qint64> firstKept;
    if (run.isEmpty()) {
        removeKey(messages, conversationID);
    } else {
        firstKept = run.constFirst().seq;
        const ChatMessage &lastKept = run.constLast();
        const Conversation &known = *conversations.constFind(conversationID);
        // A run that ends before lastSeq must not pull the conversation's record back.
        if (lastKept.seq >= known.lastSeq) {
            Conversation &conversation = *conversations.find(conversationID);
            conversation.lastSeq = lastKept.seq;
            const bool keepsLast = conversation.lastMessage && conversation.lastMessage->seq == lastKept.seq
                && conversation.lastMessage->revision > lastKept.revision;
            if (!keepsLast)
                conversation.lastMessage = lastKept;
        }
        messages.insert(conversationID, run);
    }

    // A page proves where history begins only for the run it joined: one that did
    // not join says nothing about the messages between it and the kept run.
    if (direction.kind() == HistoryDirection::Kind::Newer || page.hasMore)
        return;
    bool joinsRun = false;
    // A page of 20 to 30 beside a cached 40 to 45 fails here, as 20 is not the kept start 40. An
    // empty older page passes if the run still begins where the request pointed, and any other
    // empty page if no run exists.
    if (pageFirst)
        joinsRun = pageFirst == firstKept;
    else if (direction.kind() == HistoryDirection::Kind::Older)
        joinsRun = direction.before() == firstKept;
    else
        joinsRun = !firstKept;
    if (joinsRun)
        historyStart.insert(conversationID, firstKept.value_or(1));
}

std::optional<HistoryDirection> ChatState::catchUpDirection(const QString &conversationID) const
{
    const auto known = conversations.constFind(conversationID);
    if (known == conversations.cend() || known->lastSeq <= 0)
        return std::nullopt;
    const QList<ChatMessage> *cached = cachedRun(messages, conversationID);
    if (!cached)
        return HistoryDirection::latest();
    const qint64 lastCached = cached->constLast().seq;
    // The run already reaches the newest known message.
    if (lastCached >= known->lastSeq)
        return std::nullopt;
    // lastSeq is positive here, so subtracting the limit cannot overflow.
    if (lastCached < known->lastSeq - catchUpLimit)
        return HistoryDirection::latest();
    // With lastSeq 1000, a run ending at 500 is continued from there, while one ending at 499 is
    // given up for the latest page.
    return HistoryDirection::newer(lastCached);
}

std::optional<HistoryDirection> ChatState::neededHistory(const QString &conversationID) const
{
    if (!hasMoreHistory(conversationID))
        return std::nullopt;
    const QList<ChatMessage> *cached = cachedRun(messages, conversationID);
    if (!cached)
        return HistoryDirection::latest();
    return HistoryDirection::older(cached->constFirst().seq);
}

std::optional<ChatMessage> ChatState::message(const QString &conversationID, qint64 seq) const
{
    const QList<ChatMessage> *cached = cachedRun(messages, conversationID);
    if (!cached)
        return std::nullopt;
    // A seq outside the run is answered here, sparing the full scan that positionOf falls back to.
    if (!runIndex(cached->constFirst().seq, seq, cached->size()))
        return std::nullopt;
    const std::optional<qsizetype> index = positionOf(*cached, seq);
    return index ? std::optional(cached->at(*index)) : std::nullopt;
}

QList<ChatMessage> ChatState::messagesIn(const QString &conversationID) const
{
    return messages.value(conversationID);
}

bool ChatState::hasMoreHistory(const QString &conversationID) const
{
    // An unknown start reads as 1, so a run from seq 1 is complete. If history was found to start
    // at 5, a run from 5 is complete too.
    if (const QList<ChatMessage> *cached = cachedRun(messages, conversationID))
        return historyStart.value(conversationID, 1) < cached->constFirst().seq;
    const auto known = conversations.constFind(conversationID);
    return known != conversations.cend() && known->lastSeq > 0;
}
