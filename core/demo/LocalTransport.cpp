/*
 * Opens a peer on the shared demo server and wraps its id and frames in a connection that also
 * receives the server.
 */
#include "demo/LocalTransport.h"

#include "demo/LocalConnection.h"
#include "demo/LocalServer.h"

LocalTransport::LocalTransport(std::shared_ptr<LocalServer> server)
    : m_server(std::move(server))
{
}

QCoro::Task<std::shared_ptr<TransportConnection>> LocalTransport::connect(QUrl)
{
    auto [peerID, frames] = m_server->connect();
    co_return std::make_shared<LocalConnection>(m_server, peerID, frames);
}
