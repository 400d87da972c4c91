#pragma once

#include "demo/LocalServer.h"
#include "transport/TransportConnection.h"

#include <memory>

// One connection of a session to the demo server, on the server's thread. Every frame
// passes through its JSON form both ways, as it would over a socket.
class LocalConnection final : public TransportConnection
{
public:
    LocalConnection(std::shared_ptr<LocalServer> server, int peerID, std::shared_ptr<LocalServer::Queue> frames);
    // Released without close(), it closes itself, so its user does not stay online.
    ~LocalConnection() override;

    // Returns once the server has handled the frame; throws ChatError::notConnected()
    // once closed, the JSON layer's errors unchanged.
    QCoro::Task<void> send(ClientFrame frame) override;
    // Frames queued before the end are still handed out, then ChatError::notConnected().
    QCoro::Task<ServerFrame> receive() override;
    QCoro::Task<void> ping() override;
    // Ends the queue at once; the server lets the peer go from the event loop.
    void close() override;

    int peerID() const { return m_peerID; }

private:
    std::shared_ptr<LocalServer> m_server;
    int m_peerID;
    std::shared_ptr<LocalServer::Queue> m_frames;
    bool m_closed = false;
};
