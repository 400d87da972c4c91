/*
 * Stores messages and answers requests to send, page, edit, delete, react and catch up on changes.
 * A new message gets the next seq of its conversation through appendMessage; a later change goes
 * through storeUpdated, which keeps the seq and stamps a new revision. History therefore pages by
 * seq and changes by revision. Stored messages carry no quote: withQuote adds it whenever one goes
 * out. The requesting connection gets a direct reply, and the other recipients get broadcasts.
 */
#include "demo/LocalServer.h"
#include "support/CharacterCount.h"
#include "support/Identifier.h"
#include "wire/WireProtocol.h"

#include <unicode/uchar.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype quoteLength = 300;
// Caps a page of history and a page of changes alike.
constexpr qint64 maximumPage = 200;
// Counted in UTF-16 units, because one visible character may be a long joined sequence.
constexpr qsizetype maximumEmojiCodeUnits = 32;

} // namespace

qsizetype LocalServer::indexOf(const QString &conversationID, qint64 seq) const
{
    const auto list = m_messages.constFind(conversationID);
    if (list == m_messages.cend())
        return -1;
    // Sequence numbers are handed out one by one from 1, so seq n sits at n - 1.
    if (seq >= 1 && seq <= list->size() && list->at(seq - 1).seq == seq)
        return seq - 1;
    // Covers a list in which the position doesn't match the seq; slower, but it still finds the
    // message.
    const auto found = std::find_if(list->cbegin(), list->cend(), [seq](const ChatMessage &m) { return m.seq == seq; });
    return found == list->cend() ? -1 : found - list->cbegin();
}

// Gives a copy, so a change takes effect only once it is passed to storeUpdated.
std::optional<ChatMessage> LocalServer::message(qint64 seq, const QString &conversationID) const
{
    const qsizetype index = indexOf(conversationID, seq);
    if (index < 0)
        return std::nullopt;
    return m_messages.value(conversationID).at(index);
}

// Takes the quote from the quoted message as it is now, so later edits and deletions show up in
// it. If that message can't be found, replyToSeq stays and the quote is empty.
ChatMessage LocalServer::withQuote(ChatMessage message) const
{
    message.reply.reset();
    if (!message.replyToSeq)
        return message;
    const qsizetype index = indexOf(message.conversationID, *message.replyToSeq);
    if (index < 0)
        return message;
    const ChatMessage &quoted = m_messages.constFind(message.conversationID)->at(index);
    message.reply = QuotedMessage{quoted.seq, quoted.authorID, leadingCharacters(quoted.text, quoteLength),
                                  quoted.isDeleted()};
    return message;
}

QString LocalServer::sentKey(const QString &authorID, const QString &clientID)
{
    // The separator keeps pairs apart: without it, author "ab" with "c" and author "a" with "bc"
    // would share a key.
    return authorID + u'\n' + clientID;
}

ChatMessage LocalServer::appendMessage(ChatMessage message)
{
    Conversation &conversation = m_conversations[message.conversationID];
    // With lastSeq at 4 the message gets seq 5 and lands at index 4, the list's size before the
    // append. The conversation's revision isn't touched, so a new message sent with revision 0 is
    // not reported by handleChanges.
    message.seq = conversation.lastSeq + 1;
    message.reply.reset();
    QList<ChatMessage> &stored = m_messages[conversation.id];
    // The first message with a key is the one a repeat finds.
    QHash<QString, qsizetype> &sent = m_sentIndex[conversation.id];
    const QString key = sentKey(message.authorID, message.clientID);
    if (!sent.contains(key))
        sent.insert(key, stored.size());
    stored.append(message);
    conversation.lastSeq = message.seq;
    conversation.lastMessage = message;
    return message;
}

void LocalServer::handleSend(const SendRequest &request, const User &user, int peerID)
{
    const auto conversation = m_conversations.constFind(request.conversationID);
    if (conversation == m_conversations.cend() || !canAccess(user, *conversation))
        return sendError(request.id, u"forbidden"_s, peerID);
    const QString text = request.text.trimmed();
    if (text.isEmpty())
        return sendError(request.id, u"bad_request"_s, peerID);
    if (exceedsCharacters(text, WireProtocol::maxTextLength))
        return sendError(request.id, u"message_too_long"_s, peerID);

    // A client that repeats a send after losing the ack gets the stored message back, in its
    // current state. Nothing is added or broadcast a second time.
    const auto sent = m_sentIndex.constFind(request.conversationID);
    if (sent != m_sentIndex.cend()) {
        const qsizetype repeated = sent->value(sentKey(user.id, request.id), -1);
        if (repeated >= 0)
            return push(peerID, ServerFrame::ack(Ack{request.id, withQuote(m_messages[request.conversationID].at(repeated))}));
    }

    // A reply to a missing or deleted message isn't refused; it goes out as an ordinary message
    // without the reference.
    std::optional<qint64> replyToSeq;
    if (request.replyToSeq) {
        const std::optional<ChatMessage> quoted = message(*request.replyToSeq, request.conversationID);
        if (quoted && !quoted->isDeleted())
            replyToSeq = request.replyToSeq;
    }
    const ChatMessage message = appendMessage(ChatMessage{makeID(), request.id, request.conversationID, 0, user.id,
                                                          text, now(), replyToSeq, std::nullopt, std::nullopt,
                                                          std::nullopt, {}, 0});
    // Sending counts as having read up to one's own message.
    advanceReceipt(message.conversationID, user.id, message.seq, true);
    const ChatMessage out = withQuote(message);
    push(peerID, ServerFrame::ack(Ack{request.id, out}));
    const QSet<QString> targets = recipients(message.conversationID);
    // Only the sending connection is left out, since the ack already carries the message. The
    // author's other devices aren't excluded by this.
    send(ServerFrame::message(MessageEvent{out}), targets, peerID);
    send(ServerFrame::read(ReadEvent{message.conversationID, user.id, message.seq}), targets, peerID);
    if (m_options.autoReply)
        scheduleAutoReply(out, user);
}

void LocalServer::handleHistory(const HistoryRequest &request, const User &user, int peerID)
{
    const auto conversation = m_conversations.constFind(request.conversationID);
    if (conversation == m_conversations.cend() || !canAccess(user, *conversation))
        return sendError(request.id, u"forbidden"_s, peerID);
    const QList<ChatMessage> all = m_messages.value(request.conversationID);
    // A limit of 0 or less becomes 1, and one of 500 becomes 200.
    const qint64 limit = std::clamp<qint64>(request.limit, 1, maximumPage);

    // Candidates are a contiguous run of the list, which is in ascending seq.
    qsizetype first = 0;
    qsizetype last = all.size(); // one past
    // "after" wins if both bounds are given. With neither, the whole list is the run, and the cut
    // below keeps the newest messages.
    if (request.after) {
        const qint64 after = *request.after;
        first = std::partition_point(all.cbegin(), all.cend(), [after](const ChatMessage &m) { return m.seq <= after; })
            - all.cbegin();
    } else if (request.before) {
        const qint64 before = *request.before;
        last = std::partition_point(all.cbegin(), all.cend(), [before](const ChatMessage &m) { return m.seq < before; })
            - all.cbegin();
    }
    const qsizetype candidates = last - first;
    const bool hasMore = candidates > limit;
    // The cut is made at the end away from the bound, so pages join without gaps. With seqs 1 to
    // 10 and a limit of 3, after 4 starts at index 4 and before 8 ends at index 7: both give 5, 6
    // and 7.
    if (hasMore) {
        if (request.after)
            last = first + limit;
        else
            first = last - limit;
    }
    QList<ChatMessage> page;
    page.reserve(last - first);
    for (qsizetype i = first; i < last; ++i)
        page.append(withQuote(all.at(i)));
    push(peerID, ServerFrame::history(HistoryPage{request.id, request.conversationID, page, hasMore}));
}

std::optional<ChatMessage> LocalServer::changeableMessage(const QString &requestID, const QString &conversationID,
                                                         qint64 seq, const User &user, int peerID)
{
    const auto conversation = m_conversations.constFind(conversationID);
    if (conversation == m_conversations.cend() || !canAccess(user, *conversation)) {
        sendError(requestID, u"forbidden"_s, peerID);
        return std::nullopt;
    }
    std::optional<ChatMessage> stored = message(seq, conversationID);
    // Authorship is tested before deletion, so someone else's deleted message is forbidden while
    // one's own is not_found. A message exactly as old as the window can still be changed.
    QString refusal;
    if (!stored)
        refusal = u"not_found"_s;
    else if (stored->authorID != user.id)
        refusal = u"forbidden"_s;
    else if (stored->isDeleted())
        refusal = u"not_found"_s;
    else if (std::chrono::milliseconds(stored->sentAt.msecsTo(now())) > WireProtocol::editWindow)
        refusal = u"too_late"_s;
    if (refusal.isEmpty())
        return stored;
    sendError(requestID, refusal, peerID);
    return std::nullopt;
}

void LocalServer::handleEdit(const EditRequest &request, const User &user, int peerID)
{
    std::optional<ChatMessage> stored = changeableMessage(request.id, request.conversationID, request.seq, user, peerID);
    if (!stored)
        return;
    const QString text = request.text.trimmed();
    if (text.isEmpty())
        return sendError(request.id, u"bad_request"_s, peerID);
    if (exceedsCharacters(text, WireProtocol::maxTextLength))
        return sendError(request.id, u"message_too_long"_s, peerID);
    stored->text = text;
    stored->editedAt = now();
    storeUpdated(*stored, request.id, peerID);
}

void LocalServer::handleDelete(const DeleteRequest &request, const User &user, int peerID)
{
    std::optional<ChatMessage> stored = changeableMessage(request.id, request.conversationID, request.seq, user, peerID);
    if (!stored)
        return;
    // The message stays in the list as an emptied marker, so the seqs and the indexes kept in
    // m_sentIndex remain valid.
    stored->text.clear();
    stored->deletedAt = now();
    stored->reactions.clear();
    storeUpdated(*stored, request.id, peerID);
}

void LocalServer::handleReact(const ReactRequest &request, const User &user, int peerID)
{
    const auto conversation = m_conversations.constFind(request.conversationID);
    if (conversation == m_conversations.cend() || !canAccess(user, *conversation))
        return sendError(request.id, u"forbidden"_s, peerID);
    // Unlike an edit, a reaction needs neither authorship nor the edit window, just access and a
    // message that isn't deleted.
    std::optional<ChatMessage> stored = message(request.seq, request.conversationID);
    if (!stored || stored->isDeleted())
        return sendError(request.id, u"not_found"_s, peerID);
    const QString emoji = request.emoji.value_or(QString());
    if (!emoji.isEmpty()
        && (characterCount(emoji) != 1 || emoji.size() > maximumEmojiCodeUnits || !isSingleEmoji(emoji)))
        return sendError(request.id, u"bad_request"_s, peerID);

    QList<Reaction> &reactions = stored->reactions;
    // The user is first taken out of all reactions, which leaves at most one per user and message.
    // Moving from one emoji to another drops the old entry if nobody else is on it; an empty emoji
    // stops after the removal.
    for (Reaction &reaction : reactions)
        reaction.userIDs.removeAll(user.id);
    reactions.removeIf([](const Reaction &reaction) { return reaction.userIDs.isEmpty(); });
    if (!emoji.isEmpty()) {
        const auto same = std::find_if(reactions.begin(), reactions.end(),
                                       [&](const Reaction &reaction) { return reaction.emoji == emoji; });
        if (same != reactions.end())
            same->userIDs.append(user.id);
        else
            reactions.append(Reaction{emoji, {user.id}});
    }
    storeUpdated(*stored, request.id, peerID);
}

// One matching scalar is enough, so the caller checks separately that the text is a single
// character.
bool LocalServer::isSingleEmoji(const QString &text)
{
    for (const char32_t scalar : text.toUcs4()) {
        const auto c = UChar32(scalar);
        if (u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION))
            return true;
        // Digits, "#" and "*" also have the emoji property; the bound keeps them out, while a
        // heart such as U+2764 passes.
        if (u_hasBinaryProperty(c, UCHAR_EMOJI) && c >= 0x100)
            return true;
    }
    return false;
}

void LocalServer::storeUpdated(ChatMessage message, const QString &replyTo, int peerID)
{
    const auto conversation = m_conversations.find(message.conversationID);
    if (conversation == m_conversations.end())
        return;
    const qsizetype index = indexOf(conversation->id, message.seq);
    if (index < 0)
        return;
    // Each change takes a revision of its own: at 7, the conversation moves to 8 and the message
    // is stamped 8. handleChanges relies on this order.
    conversation->revision += 1;
    message.revision = conversation->revision;
    message.reply.reset();
    // lastMessage is a separate copy, so it would keep the old text if only the list were updated.
    if (conversation->lastMessage && conversation->lastMessage->seq == message.seq)
        conversation->lastMessage = message;
    m_messages[conversation->id][index] = message;
    const ChatMessage out = withQuote(message);
    push(peerID, ServerFrame::ok(OKReply{replyTo, std::nullopt, out}));
    send(ServerFrame::messageUpdated(MessageEvent{out}), recipients(message.conversationID), peerID);
}

void LocalServer::handleChanges(const ChangesRequest &request, const User &user, int peerID)
{
    const auto conversation = m_conversations.constFind(request.conversationID);
    if (conversation == m_conversations.cend() || !canAccess(user, *conversation))
        return sendError(request.id, u"forbidden"_s, peerID);
    QList<ChatMessage> candidates;
    for (const ChatMessage &stored : m_messages.value(request.conversationID)) {
        if (stored.revision > request.since)
            candidates.append(stored);
    }
    // The list is in seq order, but catching up goes by revision: an old message edited just now
    // has to come last. One changed several times appears once, under its latest revision.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const ChatMessage &a, const ChatMessage &b) { return a.revision < b.revision; });
    const bool hasMore = candidates.size() > maximumPage;
    if (hasMore)
        candidates.resize(maximumPage);
    // The value to ask from next. With 250 changed messages the first page holds 200 and gives the
    // revision of the 200th, so the next request gets the other 50. A complete page gives the
    // conversation's own revision, even when it is empty.
    const qint64 revision = hasMore ? candidates.last().revision : conversation->revision;
    for (ChatMessage &candidate : candidates)
        candidate = withQuote(candidate);
    push(peerID, ServerFrame::changes(ChangesPage{request.id, request.conversationID, candidates, hasMore, revision}));
}
