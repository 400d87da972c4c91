#pragma once

#include "transport/ChatTransport.h"

#include <memory>

class LocalServer;

// Connects a session to the in-process demo server instead of the network.
class LocalTransport final : public ChatTransport
{
public:
    explicit LocalTransport(std::shared_ptr<LocalServer> server);

    // The address is not looked at; never fails.
    QCoro::Task<std::shared_ptr<TransportConnection>> connect(QUrl server) override;

    const std::shared_ptr<LocalServer> &server() const { return m_server; }

private:
    std::shared_ptr<LocalServer> m_server;
};
