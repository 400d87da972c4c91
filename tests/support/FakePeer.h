#pragma once

// A small chat server behind a FakeTransport: it answers the first frame of every
// connection with a welcome built from what it holds (or an error, or nothing),
// stores each sent message once per client identifier and acknowledges it, and
// answers history, changes and every request that expects "ok".

#include "FakeTransport.h"

#include <QHash>
#include <QMap>

#include <functional>
#include <memory>

class FakePeer
{
public:
    User me;
    QList<User> users;
    QMap<QString, Conversation> conversations;
    QMap<QString, QList<ChatMessage>> messages;
    QString token = QStringLiteral("token-1");
    // Answers the first frame with this error instead of a welcome.
    std::optional<ServerError> firstReplyError;
    // Leaves the first frame unanswered.
    bool silentFirstReply = false;
    // Stores sent messages without acknowledging them, as when the ack is lost.
    bool acknowledges = true;
    // How often each client identifier was stored; a message sent twice shows as 2.
    QHash<QString, int> stores;

    explicit FakePeer(User me);

    // Every connection the transport opens from now on is served by this peer.
    void serve(FakeTransport &transport);
    Welcome welcome() const;
    // Stores a message by `authorID` as the server would and returns it, not delivered.
    ChatMessage post(const QString &conversationID, const QString &authorID, const QString &text);
    // Answers one frame through `reply`, which sends a server frame to the client.
    void respond(const ClientFrame &frame, const std::function<void(ServerFrame)> &reply);
    void answer(FakeConnection &connection, const ClientFrame &frame);

private:
    // Connections may outlive the peer (a session goes away through the event loop):
    // their answers check this first.
    std::shared_ptr<int> m_alive = std::make_shared<int>();

    ChatMessage store(const QString &conversationID, const QString &authorID, const QString &text,
                      const QString &clientID);
};
