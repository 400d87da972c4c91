#include "transport/WebSocketConnection.h"

#include "support/ChatError.h"
#include "wire/WireCoding.h"

#include <QTimer>
#include <QWebSocket>

#include <coroutine>
#include <deque>
#include <set>
#include <vector>

// The socket and everything it has reported. Each operation waits for the next change
// of the link and looks again, so a burst of signals never resumes a waiting call
// twice (QCoro 0.8's signal awaiting is unsafe for signals that fire twice).
class WebSocketLink
{
public:
    struct Change {
        WebSocketLink &link;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { link.m_waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    WebSocketLink();
    ~WebSocketLink();

    Change change() { return Change{*this}; }
    QCoro::Task<void> opened();
    void close();

    QWebSocket socket;
    bool open = false;
    bool ended = false;
    bool closedHere = false;
    std::deque<QByteArray> inbox;
    quint64 lastPing = 0;
    std::set<quint64> outstandingPings;
    std::set<quint64> answeredPings;

private:
    void end();
    void wake();

    std::vector<std::coroutine_handle<>> m_waiters;
};

WebSocketLink::WebSocketLink()
{
    QObject::connect(&socket, &QWebSocket::connected, &socket, [this] {
        open = true;
        wake();
    });
    // Qt 6.4 closes an oversized message with 1009 and reports no error: only the
    // disconnection tells.
    QObject::connect(&socket, &QWebSocket::disconnected, &socket, [this] { end(); });
    QObject::connect(&socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &socket,
                     [this] { end(); });
    QObject::connect(&socket, &QWebSocket::stateChanged, &socket, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            end();
    });
    QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [this](const QString &text) {
        inbox.push_back(text.toUtf8());
        wake();
    });
    QObject::connect(&socket, &QWebSocket::binaryMessageReceived, &socket, [this](const QByteArray &bytes) {
        inbox.push_back(bytes);
        wake();
    });
    QObject::connect(&socket, &QWebSocket::pong, &socket, [this](quint64, const QByteArray &payload) {
        bool isNumber = false;
        const quint64 id = payload.toULongLong(&isNumber);
        if (isNumber && outstandingPings.erase(id) > 0) {
            answeredPings.insert(id);
            wake();
        }
    });
    socket.setMaxAllowedIncomingMessageSize(WebSocketConnection::maximumMessageBytes);
    // The message limit alone is checked only once a frame has arrived whole: a peer
    // announcing a huge frame would have it buffered first. This one ends it at the header.
    socket.setMaxAllowedIncomingFrameSize(WebSocketConnection::maximumMessageBytes);
}

WebSocketLink::~WebSocketLink()
{
    // The socket's own destruction still signals, into members already gone.
    QObject::disconnect(&socket, nullptr, &socket, nullptr);
}

// Qt 6.4 loses what is sent before the handshake, and a ping then breaks it.
QCoro::Task<void> WebSocketLink::opened()
{
    for (;;) {
        if (ended)
            throw ChatError::unreachable();
        if (open)
            co_return;
        co_await change();
    }
}

void WebSocketLink::close()
{
    if (closedHere)
        return;
    closedHere = true;
    inbox.clear();
    if (open)
        socket.close(QWebSocketProtocol::CloseCodeNormal);
    else
        socket.abort();
    end();
}

void WebSocketLink::end()
{
    ended = true;
    wake();
}

// Resumes the waiting calls from the event loop: close() and the socket's signals
// may come from inside a call that a waiter would otherwise re-enter.
void WebSocketLink::wake()
{
    for (const std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
        QTimer::singleShot(0, [waiter] { waiter.resume(); });
}

WebSocketConnection::WebSocketConnection(const QUrl &server)
    : m_link(std::make_shared<WebSocketLink>())
{
    m_link->socket.open(server);
}

WebSocketConnection::~WebSocketConnection()
{
    m_link->close();
}

QCoro::Task<void> WebSocketConnection::send(ClientFrame frame)
{
    const std::shared_ptr<WebSocketLink> link = m_link;
    const QByteArray bytes = WireCoding::encode(frame);
    co_await link->opened();
    // The socket only buffers the message; the event loop writes it out.
    if (link->socket.sendTextMessage(QString::fromUtf8(bytes)) != bytes.size())
        throw ChatError::unreachable();
}

QCoro::Task<ServerFrame> WebSocketConnection::receive()
{
    const std::shared_ptr<WebSocketLink> link = m_link;
    for (;;) {
        // Messages that arrived before the peer closed are still handed out; after our
        // own close() nothing is.
        if (!link->closedHere && !link->inbox.empty()) {
            const QByteArray bytes = std::move(link->inbox.front());
            link->inbox.pop_front();
            co_return WireCoding::decode<ServerFrame>(bytes);
        }
        if (link->ended)
            throw ChatError::unreachable();
        co_await link->change();
    }
}

QCoro::Task<void> WebSocketConnection::ping()
{
    const std::shared_ptr<WebSocketLink> link = m_link;
    co_await link->opened();
    const quint64 id = ++link->lastPing;
    link->outstandingPings.insert(id);
    link->socket.ping(QByteArray::number(id));
    for (;;) {
        if (link->answeredPings.erase(id) > 0)
            co_return;
        if (link->ended) {
            link->outstandingPings.erase(id);
            throw ChatError::unreachable();
        }
        co_await link->change();
    }
}

void WebSocketConnection::close()
{
    m_link->close();
}
