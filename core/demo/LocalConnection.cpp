/*
 * Links a session to the in-process server: send() calls the server directly, while receive()
 * waits on the queue the server fills for this peer.
 */
#include "demo/LocalConnection.h"

#include "support/ChatError.h"
#include "wire/WireCoding.h"

#include <QTimer>

LocalConnection::LocalConnection(std::shared_ptr<LocalServer> server, int peerID,
                                 std::shared_ptr<LocalServer::Queue> frames)
    : m_server(std::move(server))
    , m_peerID(peerID)
    , m_frames(std::move(frames))
{
}

LocalConnection::~LocalConnection()
{
    close();
}

QCoro::Task<void> LocalConnection::send(ClientFrame frame)
{
    // The finished queue is the sign of a closed connection, so this also covers a disconnect
    // started by the server.
    if (m_frames->isFinished())
        throw ChatError::notConnected();
    const ClientFrame decoded = WireCoding::decode<ClientFrame>(WireCoding::encode(frame));
    m_server->receive(decoded, m_peerID);
    co_return;
}

QCoro::Task<ServerFrame> LocalConnection::receive()
{
    // Held here: the connection may be released while this waits.
    const std::shared_ptr<LocalServer::Queue> frames = m_frames;
    const std::optional<ServerFrame> frame = co_await frames->next();
    if (!frame)
        throw ChatError::notConnected();
    co_return WireCoding::decode<ServerFrame>(WireCoding::encode(*frame));
}

QCoro::Task<void> LocalConnection::ping()
{
    if (m_frames->isFinished())
        throw ChatError::notConnected();
    co_return;
}

void LocalConnection::close()
{
    m_frames->finish();
    if (m_closed)
        return;
    m_closed = true;
    // Captures the server and the number, not this: the destructor also calls close(), so the
    // connection may be gone when the timer fires.
    QTimer::singleShot(0, [server = m_server, peerID = m_peerID] { server->disconnect(peerID); });
}
