#pragma once

#include "transport/ChatTransport.h"

// Connections over WebSocket ("ws" and "wss" addresses), on the calling thread.
class WebSocketTransport final : public ChatTransport
{
public:
    // Returns without waiting for the server: a server that cannot be reached shows up
    // as the first send() or receive() failing with ChatError::unreachable().
    QCoro::Task<std::shared_ptr<TransportConnection>> connect(QUrl server) override;
};
