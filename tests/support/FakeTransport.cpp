/*
 * Carries frames between a session and a test without a socket. deliver fills a queue that receive
 * awaits, while send records the frame and lets the responder answer on a later turn of the event
 * loop. Held sends and unanswered pings wait on completions that close fails together. connect
 * copies the transport's settings, so changing them afterwards affects only connections opened
 * later.
 */
#include "FakeTransport.h"

#include "support/ChatError.h"

#include <QTimer>

void FakeConnection::deliver(ServerFrame frame)
{
    m_incoming->push(std::move(frame));
}

QStringList FakeConnection::sentTypes() const
{
    QStringList types;
    for (const ClientFrame &frame : sent)
        types.append(frame.type());
    return types;
}

QCoro::Task<> FakeConnection::send(ClientFrame frame)
{
    // Held in the coroutine's frame, this keeps the connection alive while the operation is
    // suspended.
    const auto self = shared_from_this();
    if (m_closed)
        throw ChatError::unreachable();
    // Recorded before any wait, so a held send shows up in sent too.
    sent.append(frame);
    if (holdsSends) {
        const auto pending = std::make_shared<Pending>();
        m_pending.append(pending);
        co_await Pending::wait(pending);
    }
    if (responder) {
        // Answered from the event loop, as a peer would.
        QTimer::singleShot(0, [weak = std::weak_ptr<FakeConnection>(self), frame] {
            // The connection may have been closed or released since the timer was set.
            if (const auto connection = weak.lock(); connection && !connection->m_closed)
                connection->responder(*connection, frame);
        });
    }
}

QCoro::Task<ServerFrame> FakeConnection::receive()
{
    const auto self = shared_from_this();
    if (m_closed)
        throw ChatError::unreachable();
    // A frame that arrived before a close is still handed out, as a socket would.
    std::optional<ServerFrame> frame = co_await m_incoming->next();
    // An empty result means the queue was finished by close().
    if (!frame)
        throw ChatError::unreachable();
    co_return std::move(*frame);
}

QCoro::Task<> FakeConnection::ping()
{
    const auto self = shared_from_this();
    if (m_closed)
        throw ChatError::unreachable();
    ++pings;
    const auto pending = std::make_shared<Pending>();
    if (answersPings)
        pending->resolve({});
    else
        m_pending.append(pending);
    co_await Pending::wait(pending);
}

void FakeConnection::close()
{
    if (m_closed)
        return;
    // Set before anything is woken, so that resumed code sees a closed connection and a nested
    // close() returns at once.
    m_closed = true;
    m_incoming->finish();
    // The list is emptied first, so code resumed by a failure cannot disturb the loop.
    for (const auto &pending : std::exchange(m_pending, {}))
        pending->fail(ChatError::unreachable());
}

QCoro::Task<std::shared_ptr<TransportConnection>> FakeTransport::connect(QUrl server)
{
    // Refused attempts are recorded as well, which lets a test count retries.
    addresses.append(server);
    if (refuses)
        throw ChatError::unreachable();
    auto connection = std::make_shared<FakeConnection>();
    connection->answersPings = answersPings;
    connection->responder = responder;
    connections.append(connection);
    co_return connection;
}
