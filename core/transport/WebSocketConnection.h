#pragma once

#include "transport/TransportConnection.h"

#include <QUrl>

#include <memory>

class WebSocketLink;

// A WebSocket connection to the chat server, used on the thread that made it.
// Incoming messages wait in the connection until receive() asks for them.
class WebSocketConnection final : public TransportConnection
{
public:
    // Larger incoming messages end the connection.
    static constexpr qint64 maximumMessageBytes = 4 * 1024 * 1024;

    // Starts the opening handshake without waiting for it.
    explicit WebSocketConnection(const QUrl &server);
    ~WebSocketConnection() override;

    WebSocketConnection(const WebSocketConnection &) = delete;
    WebSocketConnection &operator=(const WebSocketConnection &) = delete;

    QCoro::Task<void> send(ClientFrame frame) override;
    QCoro::Task<ServerFrame> receive() override;
    QCoro::Task<void> ping() override;
    void close() override;

private:
    // Shared with the calls in progress, so a call still waiting when the connection
    // goes away resumes on a live link and fails.
    std::shared_ptr<WebSocketLink> m_link;
};
