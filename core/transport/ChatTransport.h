#pragma once

#include "transport/TransportConnection.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>

// The way a session reaches a server: the WebSocket one for a real server, the local
// one for the demonstration. Both keep the same contract.
class ChatTransport
{
public:
    virtual ~ChatTransport() = default;

    // A new connection to the address. Throws ChatError (invalidServerAddress for an
    // address the transport cannot serve).
    virtual QCoro::Task<std::shared_ptr<TransportConnection>> connect(QUrl server) = 0;
};
