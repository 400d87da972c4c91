#pragma once

// An in-process transport for session tests where the wire does not matter: every
// connection records what the session sends and lets the test answer, stay silent,
// drop the connection, refuse to connect or ignore pings.

#include "session/Completion.h"
#include "support/FrameQueue.h"
#include "transport/ChatTransport.h"
#include "transport/TransportConnection.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <variant>

class FakeConnection;

// Called for every frame the session sends, after the send has completed.
using FakeResponder = std::function<void(FakeConnection &, const ClientFrame &)>;

class FakeConnection final : public TransportConnection, public std::enable_shared_from_this<FakeConnection>
{
public:
    QList<ClientFrame> sent;
    int pings = 0;
    bool answersPings = true;
    // Sends wait until the connection closes, as with a peer that never takes a frame.
    bool holdsSends = false;
    FakeResponder responder;

    bool isClosed() const { return m_closed; }
    // The next receive gets it.
    void deliver(ServerFrame frame);
    // The peer goes away: every pending and later operation fails.
    void drop() { close(); }
    // The types of the frames sent, e.g. {"resume", "history"}.
    QStringList sentTypes() const;

    QCoro::Task<> send(ClientFrame frame) override;
    QCoro::Task<ServerFrame> receive() override;
    QCoro::Task<> ping() override;
    void close() override;

private:
    using Pending = Completion<std::monostate>;

    bool m_closed = false;
    std::shared_ptr<FrameQueue<ServerFrame>> m_incoming = std::make_shared<FrameQueue<ServerFrame>>();
    QList<std::shared_ptr<Pending>> m_pending;
};

class FakeTransport final : public ChatTransport
{
public:
    QList<std::shared_ptr<FakeConnection>> connections;
    QList<QUrl> addresses;
    bool refuses = false;
    bool answersPings = true;
    FakeResponder responder;

    std::shared_ptr<FakeConnection> last() const { return connections.isEmpty() ? nullptr : connections.last(); }

    QCoro::Task<std::shared_ptr<TransportConnection>> connect(QUrl server) override;
};
