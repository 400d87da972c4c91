/*
 * Accepts WebSocket addresses alone and hands back a connection whose handshake has only been
 * started.
 */
#include "transport/WebSocketTransport.h"

#include "support/ChatError.h"
#include "transport/WebSocketConnection.h"

using namespace Qt::Literals::StringLiterals;

QCoro::Task<std::shared_ptr<TransportConnection>> WebSocketTransport::connect(QUrl server)
{
    // Inside a coroutine, this throw reaches whoever awaits the task.
    if (server.scheme() != u"ws"_s && server.scheme() != u"wss"_s)
        throw ChatError::invalidServerAddress();
    co_return std::make_shared<WebSocketConnection>(server);
}
