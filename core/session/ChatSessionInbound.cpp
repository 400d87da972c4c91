/*
 * Applies what the server sends to the chat state and starts whatever has to follow. A new
 * connection goes through applyWelcome, which settles read positions, asks for what was missed and
 * sends the outbox again; later frames go through handle, which sorts them by kind. Pages of
 * history and changes are matched to their request by replyTo, and one page may lead to asking for
 * the next. Replies to awaited requests are passed to resumeReply or, when refused, to
 * handleError. Changes run through changeState, and those meant to outlast the session also
 * schedule a save.
 */
#include "session/ChatSession.h"

#include "support/ChatError.h"

#include <algorithm>

// Order matters: the old read positions are noted before the welcome changes the state, and the
// status turns online before anything is sent, because enqueue refuses frames in any other status.
void ChatSession::applyWelcome(const Welcome &welcome)
{
    // Read positions reached while the server did not hear of them.
    QHash<QString, qint64> noted;
    // Positions are noted only when the welcome is for the user already loaded; another account
    // must not inherit them.
    if (m_state.me && m_state.me->id == welcome.me.id) {
        const QString &meID = m_state.me->id;
        for (const Conversation &conversation : std::as_const(m_state.conversations))
            noted.insert(conversation.id, conversation.reads.value(meID, 0));
    }

    changeState([&](ChatState &state) { state.applyWelcome(welcome); });
    setStatus(ConnectionStatus::online());

    if (m_state.me) {
        const QString meID = m_state.me->id;
        for (auto it = noted.cbegin(); it != noted.cend(); ++it) {
            const auto conversation = m_state.conversations.constFind(it.key());
            const qint64 merged =
                conversation == m_state.conversations.constEnd() ? 0 : conversation->reads.value(meID, 0);
            // With 12 noted here and 9 after the merge, 12 is put back and sent to the server.
            // With 12 on both sides there is nothing to tell. A conversation without an entry
            // counts as 0.
            if (it.value() <= merged)
                continue;
            changeState([&](ChatState &state) { state.applyRead(ReadEvent{it.key(), meID, it.value()}); });
            enqueue(ClientFrame::read({it.key(), it.value()}));
        }
    }

    // keys() returns a separate list, so the loop does not depend on the conversations staying
    // untouched. Both requests do nothing when the same one is still pending.
    for (const QString &conversationID : m_state.conversations.keys()) {
        if (const auto direction = m_state.catchUpDirection(conversationID))
            requestHistory(conversationID, *direction);
        requestChanges(conversationID);
    }

    for (const PendingMessage &pending : m_state.unfailedOutbox())
        enqueueSend(pending);
    scheduleSave();
}

void ChatSession::handle(const ServerFrame &frame)
{
    // A welcome changes nothing in this switch, since applyWelcome is its way in. Typing and
    // presence are passing facts, so their cases schedule no save.
    switch (frame.kind) {
    case ServerFrame::Kind::Welcome:
    case ServerFrame::Kind::Unknown:
        break;
    case ServerFrame::Kind::Ack:
        // An acknowledged message is stored like an incoming one, but with notify off: it raises
        // no incoming event and queues no delivery report.
        receive(frame.get<Ack>().message, false);
        break;
    case ServerFrame::Kind::Message:
        receive(frame.get<MessageEvent>().message, true);
        break;
    case ServerFrame::Kind::MessageUpdated: {
        const ChatMessage &message = frame.get<MessageEvent>().message;
        changeState([&](ChatState &state) { state.applyMessageUpdate(message); });
        // The update is shown at once; the request then asks for changes from the stored revision
        // on, if the state reports one to ask from.
        requestChanges(message.conversationID);
        scheduleSave();
        break;
    }
    case ServerFrame::Kind::History:
        handleHistory(frame.get<HistoryPage>());
        break;
    case ServerFrame::Kind::Changes:
        handleChanges(frame.get<ChangesPage>());
        break;
    case ServerFrame::Kind::Delivered:
        changeState([&](ChatState &state) { state.applyDelivered(frame.get<ReadEvent>()); });
        scheduleSave();
        break;
    case ServerFrame::Kind::Read:
        changeState([&](ChatState &state) { state.applyRead(frame.get<ReadEvent>()); });
        scheduleSave();
        break;
    case ServerFrame::Kind::Typing:
        changeState([&](ChatState &state) { state.setTyping(frame.get<TypingEvent>(), m_clock->now()); });
        scheduleTypingPrune();
        break;
    case ServerFrame::Kind::Presence: {
        const auto &event = frame.get<PresenceEvent>();
        changeState([&](ChatState &state) { state.setPresence(event.userID, event.online); });
        break;
    }
    case ServerFrame::Kind::Conversation: {
        const Conversation &conversation = frame.get<ConversationEvent>().conversation;
        changeState([&](ChatState &state) { state.upsertConversation(conversation); });
        if (const auto direction = m_state.catchUpDirection(conversation.id))
            requestHistory(conversation.id, *direction);
        scheduleSave();
        break;
    }
    case ServerFrame::Kind::ConversationRemoved: {
        const QString conversationID = frame.get<ConversationRemovedEvent>().conversationID;
        changeState([&](ChatState &state) { state.removeConversation(conversationID); });
        raise(SessionEvent::removed(conversationID));
        scheduleSave();
        break;
    }
    case ServerFrame::Kind::Receipts:
        resumeReply(frame.get<ReceiptsReply>().replyTo, frame);
        break;
    case ServerFrame::Kind::Invite:
        resumeReply(frame.get<InviteCreated>().replyTo, frame);
        break;
    case ServerFrame::Kind::Ok:
        resumeReply(frame.get<OKReply>().replyTo, frame);
        break;
    case ServerFrame::Kind::Client:
        changeState([&](ChatState &state) { state.upsertClient(frame.get<ClientEvent>().client); });
        scheduleSave();
        break;
    case ServerFrame::Kind::User:
        changeState([&](ChatState &state) { state.upsertUser(frame.get<UserEvent>().user); });
        scheduleSave();
        break;
    case ServerFrame::Kind::Error:
        handleError(frame.get<ServerError>());
        break;
    }
}

void ChatSession::receive(const ChatMessage &message, bool notify)
{
    // The insert result decides the follow-up. A gap asks for the missing history, and only a
    // message that was really added can be announced, so a duplicate raises no second event.
    const InsertResult result = changeState([&](ChatState &state) { return state.insert(message); });
    switch (result.kind()) {
    case InsertResult::Kind::Gap:
        if (const auto direction = m_state.catchUpDirection(message.conversationID))
            requestHistory(message.conversationID, *direction);
        break;
    case InsertResult::Kind::Added:
        // The user's own messages, for example those sent from another device, are added silently.
        // While no user is known, every added message counts as somebody else's.
        if (notify && !(m_state.me && message.authorID == m_state.me->id)) {
            queueDelivered(message.conversationID);
            raise(SessionEvent::incoming(message));
        }
        break;
    case InsertResult::Kind::Duplicate:
    case InsertResult::Kind::Older:
    case InsertResult::Kind::UnknownConversation:
        break;
    }
    scheduleSave();
}

void ChatSession::handleHistory(const HistoryPage &page)
{
    // A page whose request is no longer listed is dropped whole, so a repeated reply changes
    // nothing.
    const auto request = m_historyRequests.constFind(page.replyTo);
    if (request == m_historyRequests.constEnd())
        return;
    // Both values are copied out because erasing the entry invalidates the iterator.
    const QString conversationID = request->first;
    const HistoryDirection direction = request->second;
    m_historyRequests.erase(request);
    QSet<QString> keys = m_loadingHistory;
    // The loading mark goes before any follow-up, since requestHistory returns early while the
    // mark for that conversation and direction is set.
    keys.remove(loadingKey(conversationID, direction));
    setLoadingHistory(std::move(keys));

    // The known messages and the read position are taken before the page is applied; afterwards
    // new and old messages could no longer be told apart.
    QSet<qint64> cached;
    for (const ChatMessage &message : m_state.messages.value(page.conversationID))
        cached.insert(message.seq);
    const qint64 readPosition = m_state.readMarker(page.conversationID);

    changeState([&](ChatState &state) { state.applyHistory(page, direction); });

    if (direction.kind() == HistoryDirection::Kind::Newer && m_state.me) {
        const QString meID = m_state.me->id;
        for (const ChatMessage &message : page.messages) {
            // With 5 and 6 cached and a read position of 6, a newer page holding 6, 7 and 8
            // announces 7 and 8, unless the user wrote them. Older pages announce nothing.
            if (!cached.contains(message.seq) && message.authorID != meID && message.seq > readPosition)
                raise(SessionEvent::incoming(message));
        }
    }

    // A page that left the same page to ask for brought nothing: asking again would only
    // repeat it, so the next trigger (a message, a welcome, the view) asks instead.
    if (const auto next = m_state.catchUpDirection(page.conversationID);
        next && !(page.conversationID == conversationID && *next == direction))
        requestHistory(page.conversationID, *next);
    queueDelivered(page.conversationID);
    scheduleSave();
}

void ChatSession::handleChanges(const ChangesPage &page)
{
    // The request is removed first, because requestChanges refuses to ask while one for the same
    // conversation is listed.
    if (!m_changesRequests.remove(page.replyTo))
        return;
    // Kept for comparison: if the revision goes from 40 to 55, the next page is asked for from 55.
    // If it stays at 40, the chain ends. If no revision is left to ask from, requestChanges
    // returns without sending.
    const std::optional<qint64> since = m_state.staleRevision(page.conversationID);
    changeState([&](ChatState &state) { state.applyChanges(page); });
    // The next page only when this one moved the stored revision; otherwise it would repeat.
    if (m_state.staleRevision(page.conversationID) != since)
        requestChanges(page.conversationID);
    scheduleSave();
}

// One timer serves all conversations: it is set again for the earliest expiry and stays stopped
// when nobody is typing.
void ChatSession::scheduleTypingPrune()
{
    m_typingPruneTimer.stop();
    std::optional<QDateTime> earliest;
    for (const auto &users : std::as_const(m_state.typing))
        for (const QDateTime &expiry : users)
            if (!earliest || expiry < *earliest)
                earliest = expiry;
    if (!earliest)
        return;
    // The extra 0.05 s lets the timer fire just after the expiry, not just before it. An expiry 2
    // s away gives 2.05 s; one that passed 0.3 s ago gives -0.25 s, which is raised to 0.1 s so
    // the timer cannot spin.
    const double untilExpiry = m_clock->now().msecsTo(*earliest) / 1000.0 + 0.05;
    m_typingPruneTimer.start(scaled(std::chrono::duration<double>(std::max(untilExpiry, 0.1))));
}

void ChatSession::handleError(const ServerError &error)
{
    // An error that answers no request matters only when the session has expired; the state is
    // then saved before signing out.
    if (!error.replyTo) {
        if (error.code == u"session_expired")
            endSession(SignOutReason::SessionExpired, true);
        return;
    }
    // The id may belong to an awaited request, an outbox message, a history page or a changes
    // page. They are tried in that order and the first match takes the error.
    const QString &id = *error.replyTo;
    if (const auto slot = m_replies.take(id)) {
        slot->fail(ChatError::server(error.code, error.message));
        return;
    }
    const bool pending = std::any_of(m_state.outbox.cbegin(), m_state.outbox.cend(),
                                     [&](const PendingMessage &entry) { return entry.clientID == id; });
    if (pending) {
        changeState([&](ChatState &state) {
            state.markFailed(id, ChatError::serverMessage(error.code, error.message));
        });
        scheduleSave();
        return;
    }
    if (const auto request = m_historyRequests.constFind(id); request != m_historyRequests.constEnd()) {
        QSet<QString> keys = m_loadingHistory;
        // Clearing the mark lets the same history be asked for again. The key is built before the
        // erase, while the iterator is still valid.
        keys.remove(loadingKey(request->first, request->second));
        m_historyRequests.erase(request);
        setLoadingHistory(std::move(keys));
        return;
    }
    m_changesRequests.remove(id);
}

// The set merges repeated calls for a conversation, and a running timer is left alone, so a steady
// flow of messages cannot keep pushing the report back.
void ChatSession::queueDelivered(const QString &conversationID)
{
    m_deliveryPending.insert(conversationID);
    if (!m_deliveryTimer.isActive())
        m_deliveryTimer.start(scaled(deliveryBatchDelay));
}

void ChatSession::flushDelivered()
{
    // The set is emptied before the loop, so a conversation queued meanwhile belongs to the next
    // batch.
    const QSet<QString> pending = std::exchange(m_deliveryPending, {});
    for (const QString &conversationID : pending) {
        // No value means there is no new position to report, and no frame is sent.
        const auto seq = changeState([&](ChatState &state) { return state.markDelivered(conversationID); });
        if (seq)
            enqueue(ClientFrame::delivered({conversationID, *seq}));
    }
}
