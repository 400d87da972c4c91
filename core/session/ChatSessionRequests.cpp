/*
 * Carries frames to the server and pairs replies with whoever waits for them. enqueue is the
 * single gate to the outgoing queue. Above it, request suspends a coroutine until resumeReply,
 * handleError or the time-out takes its slot from m_replies. History and change requests are not
 * awaited: their ids are kept in tables that the page handlers look up. The remaining methods
 * build a frame, await request and check the kind of the reply.
 */
#include "session/ChatSession.h"

#include "support/ChatError.h"
#include "support/Identifier.h"

#include <QPointer>

// True means that the frame was queued, not that it reached the server. Callers record a request
// as pending only after true, since no reply will come for a refused frame.
bool ChatSession::enqueue(const ClientFrame &frame)
{
    if (!m_outgoing || m_status != ConnectionStatus::online())
        return false;
    m_outgoing->push(frame);
    return true;
}

// Fails with notConnected when the frame cannot be queued, with a time-out when no answer comes,
// and with the server's own error when handleError finds the slot.
QCoro::Task<ServerFrame> ChatSession::request(ClientFrame frame)
{
    const std::optional<QString> requestID = frame.requestID();
    if (!requestID)
        throw ChatError::unexpectedReply();
    // Queued before the slot is made, so a refused frame leaves no slot behind.
    if (!enqueue(frame))
        throw ChatError::notConnected();
    auto slot = std::make_shared<Completion<ServerFrame>>();
    m_replies.insert(*requestID, slot);
    // Whoever resumes a slot takes it out first, so a late time-out finds nothing.
    QTimer::singleShot(m_replyTimeout, Qt::PreciseTimer, this, [this, id = *requestID] {
        if (const auto slot = m_replies.take(id))
            slot->fail(ChatError::timeout());
    });
    co_return co_await Completion<ServerFrame>::wait(slot);
}

// Returns false for an unknown id, such as a reply arriving after its time-out. Taking the slot
// out before resolving it keeps a second reply from resuming it again.
bool ChatSession::resumeReply(const QString &requestID, const ServerFrame &frame)
{
    const auto slot = m_replies.take(requestID);
    if (!slot)
        return false;
    slot->resolve(frame);
    return true;
}

// The direction is part of the key, so older and newer pages of one conversation can load side by
// side, but not two of the same direction.
QString ChatSession::loadingKey(const QString &conversationID, const HistoryDirection &direction)
{
    return conversationID + (direction.kind() == HistoryDirection::Kind::Older ? olderMarker : newerMarker);
}

void ChatSession::requestChanges(const QString &conversationID)
{
    const std::optional<qint64> since = m_state.staleRevision(conversationID);
    if (!since)
        return;
    // The table maps request ids to conversations and the loop walks its values: one open request
    // per conversation is enough, as handleChanges asks for the next page itself.
    for (const QString &pending : std::as_const(m_changesRequests))
        if (pending == conversationID)
            return;
    const QString id = makeID();
    if (enqueue(ClientFrame::changes({id, conversationID, *since})))
        m_changesRequests.insert(id, conversationID);
}

void ChatSession::requestHistory(const QString &conversationID, const HistoryDirection &direction)
{
    const QString key = loadingKey(conversationID, direction);
    if (m_loadingHistory.contains(key))
        return;
    const QString id = makeID();
    // The loading mark is set only after the frame was accepted. Set earlier, a refused request
    // would leave the conversation loading with no reply to clear it.
    if (!enqueue(ClientFrame::history({id, conversationID, direction.after(), direction.before(), historyPageLimit})))
        return;
    QSet<QString> keys = m_loadingHistory;
    keys.insert(key);
    setLoadingHistory(std::move(keys));
    m_historyRequests.insert(id, {conversationID, direction});
}

void ChatSession::ensureHistory(const QString &conversationID)
{
    if (const auto direction = m_state.neededHistory(conversationID))
        requestHistory(conversationID, *direction);
}

bool ChatSession::isLoadingOlder(const QString &conversationID) const
{
    // Builds the same key as loadingKey does for the older direction; the two have to change
    // together.
    return m_loadingHistory.contains(conversationID + olderMarker);
}

QCoro::Task<QList<ReceiptEntry>> ChatSession::receipts(QString conversationID, qint64 seq)
{
    ClientFrame frame = ClientFrame::receipts({makeID(), conversationID, seq});
    const ServerFrame reply = co_await request(std::move(frame));
    if (reply.kind != ServerFrame::Kind::Receipts)
        throw ChatError::unexpectedReply();
    co_return reply.get<ReceiptsReply>().entries;
}

QCoro::Task<> ChatSession::setAvatar(std::optional<QByteArray> image)
{
    std::optional<QString> encoded;
    // Base64 carries the bytes as text and makes them a third longer: 3000 bytes become 4000
    // characters. Without an image the field stays unset.
    if (image)
        encoded = QString::fromLatin1(image->toBase64());
    ClientFrame frame = ClientFrame::setAvatar({makeID(), encoded});
    const ServerFrame reply = co_await request(std::move(frame));
    if (reply.kind != ServerFrame::Kind::Ok)
        throw ChatError::unexpectedReply();
}

QCoro::Task<Invite> ChatSession::createInvite(std::optional<QString> clientID, std::optional<QString> companyName,
                                              QString name, QString email)
{
    // An absent company name stays absent; trimming applies only to a given one.
    if (companyName)
        companyName = companyName->trimmed();
    ClientFrame frame = ClientFrame::createInvite({makeID(), clientID, companyName, name.trimmed(), email.trimmed()});
    const ServerFrame reply = co_await request(std::move(frame));
    if (reply.kind != ServerFrame::Kind::Invite)
        throw ChatError::unexpectedReply();
    co_return reply.get<InviteCreated>().invite;
}

QCoro::Task<QString> ChatSession::createGroup(QString name, QList<QString> memberIDs)
{
    ClientFrame frame = ClientFrame::createGroup({makeID(), name.trimmed(), memberIDs});
    const ServerFrame reply = co_await request(std::move(frame));
    // An Ok without a conversation id counts as unexpected, because the caller needs the id of the
    // new group.
    if (reply.kind != ServerFrame::Kind::Ok || !reply.get<OKReply>().conversationID)
        throw ChatError::unexpectedReply();
    co_return *reply.get<OKReply>().conversationID;
}

QCoro::Task<> ChatSession::updateGroup(QString conversationID, std::optional<QString> name, QList<QString> add,
                                       QList<QString> remove)
{
    if (name)
        name = name->trimmed();
    // Empty lists are sent as absent fields, so only the parts that change are named.
    UpdateGroupRequest request{makeID(), conversationID, name,
                               add.isEmpty() ? std::nullopt : std::optional(add),
                               remove.isEmpty() ? std::nullopt : std::optional(remove)};
    ClientFrame frame = ClientFrame::updateGroup(std::move(request));
    // The local variable hides the method of the same name, hence this->.
    const ServerFrame reply = co_await this->request(std::move(frame));
    if (reply.kind != ServerFrame::Kind::Ok)
        throw ChatError::unexpectedReply();
}

QCoro::Task<> ChatSession::leaveGroup(QString conversationID)
{
    if (!m_state.me)
        throw ChatError::notConnected();
    // Leaving is a group update that removes the user's own id, which is why a known user is
    // required.
    ClientFrame frame = ClientFrame::updateGroup(
        {makeID(), conversationID, std::nullopt, std::nullopt, QList<QString>{m_state.me->id}});
    const ServerFrame reply = co_await request(std::move(frame));
    if (reply.kind != ServerFrame::Kind::Ok)
        throw ChatError::unexpectedReply();
}

// The notes change at once; a refused or failed request puts the old ones back, and
// the screen keeps the typed text so the user can try again.
QCoro::Task<> ChatSession::updateClient(QString clientID, QString notes)
{
    QPointer<ChatSession> self(this);
    const auto company = m_state.clients.constFind(clientID);
    const bool known = company != m_state.clients.constEnd();
    // The old notes are copied before the change, which may invalidate the iterator.
    const std::optional<QString> previous = known ? company->notes : std::nullopt;
    changeState([&](ChatState &state) { state.setClientNotes(notes, clientID); });
    scheduleSave();

    std::exception_ptr failure;
    ClientFrame frame = ClientFrame::updateClient({makeID(), clientID, std::nullopt, notes});
    try {
        const ServerFrame reply = co_await request(std::move(frame));
        if (reply.kind != ServerFrame::Kind::Ok)
            throw ChatError::unexpectedReply();
    } catch (...) {
        // The exception is kept so that the notes can be put back before the caller sees it.
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // Only undo our own change: a newer value from the server or the user stays.
    if (self && known) {
        const auto now = m_state.clients.constFind(clientID);
        // If A was changed to B and the request failed, B goes back to A. If the notes have become
        // C meanwhile, C stays.
        if (now != m_state.clients.constEnd() && now->notes == std::optional(notes)) {
            changeState([&](ChatState &state) { state.setClientNotes(previous, clientID); });
            scheduleSave();
        }
    }
    std::rethrow_exception(failure);
}
