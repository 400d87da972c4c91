/*
 * Plays the server from plain containers that a test can fill or inspect, turning each client
 * frame into at most one reply. serve hooks the peer to a transport, answer ties replies to one
 * connection, and respond picks the reply by frame kind. Messages from both post and a client's
 * send pass through store, which alone hands out sequence numbers. A posted message is not pushed
 * to anyone: a client learns of it from a later welcome or history reply, or when the test
 * delivers it.
 */
#include "FakePeer.h"

#include <QDateTime>

FakePeer::FakePeer(User me)
    : me(std::move(me))
{
    // The parameter hides the member of the same name and has already been moved from, hence
    // this->me.
    users.append(this->me);
}

void FakePeer::serve(FakeTransport &transport)
{
    // A connection copies the transport's responder when it is opened, so this must run before the
    // session connects. The lambda holds a bare pointer to the peer and may use it only while the
    // weak pointer has not expired.
    transport.responder = [this, alive = std::weak_ptr<int>(m_alive)](FakeConnection &connection,
                                                                     const ClientFrame &frame) {
        if (!alive.expired())
            answer(connection, frame);
    };
}

Welcome FakePeer::welcome() const
{
    Welcome welcome;
    welcome.token = token;
    welcome.me = me;
    welcome.organization = QStringLiteral("Studio Rossi");
    welcome.users = users;
    welcome.conversations = conversations.values();
    return welcome;
}

ChatMessage FakePeer::post(const QString &conversationID, const QString &authorID, const QString &text)
{
    // The number of distinct client identifiers so far makes the next one: "peer-0" on a new peer,
    // then "peer-1".
    return store(conversationID, authorID, text, QStringLiteral("peer-%1").arg(stores.size()));
}

ChatMessage FakePeer::store(const QString &conversationID, const QString &authorID, const QString &text,
                            const QString &clientID)
{
    // A reference into the map, so the steps below update the held conversation itself.
    Conversation &conversation = conversations[conversationID];
    ChatMessage message;
    // Built before the increment below, so the two must agree: with lastSeq at 4, the id ends in 5
    // and seq becomes 5.
    message.id = QStringLiteral("m-%1-%2").arg(conversationID).arg(conversation.lastSeq + 1);
    message.clientID = clientID;
    message.conversationID = conversationID;
    message.seq = ++conversation.lastSeq;
    message.authorID = authorID;
    message.text = text;
    message.sentAt = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC).addSecs(message.seq);
    conversation.lastMessage = message;
    messages[conversationID].append(message);
    ++stores[clientID];
    return message;
}

void FakePeer::answer(FakeConnection &connection, const ClientFrame &frame)
{
    // Capturing the connection by reference is enough because respond calls reply before it
    // returns, if at all.
    respond(frame, [&connection](ServerFrame reply) { connection.deliver(std::move(reply)); });
}

void FakePeer::respond(const ClientFrame &frame, const std::function<void(ServerFrame)> &reply)
{
    switch (frame.kind) {
    case ClientFrame::Kind::Login:
    case ClientFrame::Kind::Resume:
    case ClientFrame::Kind::Redeem:
    case ClientFrame::Kind::Signup:
        // Silence takes precedence over firstReplyError when both are set.
        if (silentFirstReply)
            return;
        if (firstReplyError)
            reply(ServerFrame::error(*firstReplyError));
        else
            reply(ServerFrame::welcome(welcome()));
        return;
    case ClientFrame::Kind::Send: {
        const auto &request = frame.get<SendRequest>();
        const QList<ChatMessage> &held = messages.value(request.conversationID);
        auto found = std::find_if(held.cbegin(), held.cend(),
                                  [&](const ChatMessage &message) { return message.clientID == request.id; });
        // A message resent after a lost acknowledgement is found by its client identifier and
        // answered with the copy already stored, under its first sequence number.
        const ChatMessage stored = found != held.cend()
            ? *found
            : store(request.conversationID, me.id, request.text, request.id);
        if (acknowledges)
            reply(ServerFrame::ack({request.id, stored}));
        return;
    }
    case ClientFrame::Kind::History: {
        const auto &request = frame.get<HistoryRequest>();
        QList<ChatMessage> page;
        bool hasMore = false;
        const QList<ChatMessage> held = messages.value(request.conversationID);
        if (request.after) {
            for (const ChatMessage &message : held)
                if (message.seq > *request.after)
                    page.append(message);
            // Must be decided before the cut. With messages 1 to 10, after 2 and limit 3, eight
            // match, so more remain and the page is 3, 4, 5.
            hasMore = page.size() > request.limit;
            page = page.first(std::min<qsizetype>(page.size(), request.limit));
        } else {
            for (const ChatMessage &message : held)
                if (!request.before || message.seq < *request.before)
                    page.append(message);
            // Going back, the page keeps the end nearest the bound: before 8 with limit 3 gives 5,
            // 6, 7. Without a bound it is the newest page.
            hasMore = page.size() > request.limit;
            page = page.last(std::min<qsizetype>(page.size(), request.limit));
        }
        reply(ServerFrame::history({request.id, request.conversationID, page, hasMore}));
        return;
    }
    case ClientFrame::Kind::Changes: {
        const auto &request = frame.get<ChangesRequest>();
        // Reports no changes, only the revision held now. value() avoids creating an entry for an
        // unknown conversation.
        reply(ServerFrame::changes(
            {request.id, request.conversationID, {}, false, conversations.value(request.conversationID).revision}));
        return;
    }
    case ClientFrame::Kind::Edit:
    case ClientFrame::Kind::Delete:
    case ClientFrame::Kind::React:
    case ClientFrame::Kind::SetAvatar:
    case ClientFrame::Kind::UpdateClient:
    case ClientFrame::Kind::UpdateGroup:
        // Each kind listed above must carry a request identifier, since it is dereferenced
        // unchecked.
        reply(ServerFrame::ok({*frame.requestID(), std::nullopt, std::nullopt}));
        return;
    case ClientFrame::Kind::CreateGroup:
        reply(ServerFrame::ok({*frame.requestID(), QStringLiteral("g-new"), std::nullopt}));
        return;
    // These get no reply, so a test that needs one delivers it itself.
    case ClientFrame::Kind::Receipts:
    case ClientFrame::Kind::CreateInvite:
    case ClientFrame::Kind::Delivered:
    case ClientFrame::Kind::Read:
    case ClientFrame::Kind::Typing:
    case ClientFrame::Kind::Logout:
        return;
    }
}
