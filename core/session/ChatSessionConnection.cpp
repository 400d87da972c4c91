/*
 * Keeps a signed-in session connected. run() opens a connection and resumes the session on it,
 * attaches it, serves its frames until it ends, then waits and tries again. Coroutines here can
 * wake after the session has moved on or been destroyed, so after a wait they check a QPointer
 * first and then compare m_generation, which startLoop() and teardown() raise, with the number
 * they were started with. The writer and ping coroutines never touch the session: they own what
 * they use and stop when their queue finishes or their loop is cancelled.
 */
#include "session/ChatSession.h"

#include "session/Watchdog.h"
#include "support/ChatError.h"
#include "support/Flag.h"
#include "transport/ChatTransport.h"
#include "transport/TransportConnection.h"

#include <QPointer>

// The ping loop's own state: it holds the connection, never the session.
struct ChatSession::PingLoop {
    // The pause before each ping, while timeout limits how long the ping itself may take.
    Duration interval;
    Duration timeout;
    bool cancelled = false;
    std::shared_ptr<Wait> sleep;

    void cancel()
    {
        // Set before the sleep is resolved, so the woken loop finds it and sends no further ping.
        cancelled = true;
        if (sleep)
            sleep->resolve({});
    }
};

// The timer holds the wait weakly: once nobody else keeps it, the timer runs out without effect.
std::shared_ptr<ChatSession::Wait> ChatSession::startWait(std::chrono::milliseconds length)
{
    auto wait = std::make_shared<Wait>();
    // Precise: the status shows when a retry comes, and a coarse timer may end a wait of
    // two seconds or more 5 % early or late.
    QTimer::singleShot(length, Qt::PreciseTimer, [weak = std::weak_ptr<Wait>(wait)] {
        if (const auto wait = weak.lock())
            wait->resolve({});
    });
    return wait;
}

// Raising the generation outdates any loop already running. A null connection makes the new loop
// open its own; one that is already signed in is served at once.
void ChatSession::startLoop(Connection connection)
{
    const quint64 generation = ++m_generation;
    setRestoring(false);
    // Posted, so a second start before this one runs leaves this loop idle.
    QMetaObject::invokeMethod(
        this, [this, generation, connection] { run(generation, connection); }, Qt::QueuedConnection);
}

// Failed tries count up from 1, and a connection that was served sets the count back to 1. After
// five failures and then a served connection, the next wait is delay(1) and not delay(6); if the
// try after it fails, delay(2) follows.
QCoro::Task<> ChatSession::run(quint64 generation, Connection connection)
{
    QPointer<ChatSession> self(this);
    qint64 attempt = 0;
    for (;;) {
        if (m_generation != generation || m_phase != SessionPhase::signedIn() || !m_credentials)
            co_return;
        Backoff::Seconds delay{0};
        // Only the first round can use the connection passed in; later rounds find null and
        // connect anew.
        Connection served = std::exchange(connection, nullptr);
        if (!served) {
            setStatus(ConnectionStatus::connecting());
            SessionCredentials credentials = *m_credentials;
            auto opened = co_await connectAndResume(std::move(credentials), generation);
            // The session is tested before its members, since it may have been destroyed during
            // the wait. A connection opened for an outdated loop has no one to serve it and is
            // closed here.
            if (!self || m_generation != generation) {
                if (opened)
                    opened->first->close();
                co_return;
            }
            if (opened) {
                attach(opened->first, opened->second);
                served = opened->first;
            } else if (m_phase != SessionPhase::signedIn()) {
                co_return;
            } else {
                delay = m_backoff.delay(++attempt);
            }
        }
        if (served) {
            co_await serve(served, generation);
            if (!self || m_generation != generation)
                co_return;
            attempt = 1;
            delay = m_backoff.delay(attempt);
        }
        // One rounded length feeds both the time in the status and the timer, so the two agree.
        const auto length = std::chrono::round<std::chrono::milliseconds>(delay);
        setStatus(ConnectionStatus::waiting(m_clock->now().addMSecs(length.count())));
        const auto wait = startWait(length);
        // Kept in the session so that reconnectNow() and teardown() can cut the wait short; the
        // check at the top of the loop then decides whether to go on.
        m_retryWait = wait;
        co_await Wait::wait(wait);
        if (!self)
            co_return;
        // A newer loop may have stored its own wait by now, which must stay.
        if (m_retryWait == wait)
            m_retryWait.reset();
    }
}

// Gives a pair only when the server answers with Welcome. Any other outcome closes the connection,
// if there is one, and returns nothing, which run() treats as a failed try unless the generation
// or phase has changed.
QCoro::Task<std::optional<std::pair<ChatSession::Connection, Welcome>>>
ChatSession::connectAndResume(SessionCredentials credentials, quint64 generation)
{
    QPointer<ChatSession> self(this);
    Connection connection;
    try {
        connection = co_await m_transport->connect(credentials.server);
    } catch (...) {
        co_return std::nullopt;
    }
    if (!self || m_generation != generation) {
        connection->close();
        co_return std::nullopt;
    }
    // From here until the first reply, m_connection does not yet know this connection, so
    // teardown() reaches it through m_attempt.
    m_attempt = connection;

    bool sent = true;
    try {
        ClientFrame resume = ClientFrame::resume({credentials.token, m_clientInfo});
        co_await sendFirst(connection, std::move(resume));
    } catch (...) {
        sent = false;
    }
    std::optional<ServerFrame> reply;
    if (sent && self && m_generation == generation) {
        try {
            reply = co_await receiveFirst(connection);
        } catch (...) {
        }
    }
    // Cleared only if it is still this attempt, as another may have taken its place during the
    // waits.
    if (self && m_attempt == connection)
        m_attempt.reset();
    // A reply that comes back after a teardown or a newer loop belongs to nobody.
    if (!self || m_generation != generation || !reply) {
        connection->close();
        co_return std::nullopt;
    }

    switch (reply->kind) {
    case ServerFrame::Kind::Welcome:
        co_return std::pair(connection, reply->get<Welcome>());
    case ServerFrame::Kind::Error: {
        connection->close();
        const auto &error = reply->get<ServerError>();
        // These codes mean the saved sign-in no longer works, so retrying is pointless. Codes not
        // handled here leave the phase alone, and run() tries again after a delay.
        if (error.code == u"session_expired" || error.code == u"not_authenticated") {
            endSession(SignOutReason::SessionExpired, true);
        } else if (error.code == u"upgrade_required") {
            // Raises the generation, so run() stops instead of retrying. It leaves the phase as it
            // is, hence the separate call after it.
            teardown();
            setPhase(SessionPhase::upgradeRequired(error.minimumBuild));
        }
        co_return std::nullopt;
    }
    default:
        connection->close();
        co_return std::nullopt;
    }
}

// A WebSocket send waits for the opening handshake, which a stalled server never
// completes, so the first send is bounded like the first reply.
QCoro::Task<> ChatSession::sendFirst(Connection connection, ClientFrame frame)
{
    Watchdog timer(m_replyTimeout, [connection] { connection->close(); });
    co_await connection->send(std::move(frame));
}

QCoro::Task<ServerFrame> ChatSession::receiveFirst(Connection connection)
{
    const auto timedOut = std::make_shared<Flag>();
    Watchdog timer(m_replyTimeout, [timedOut, connection] {
        // Set before closing, so when the close makes receive() fail, the handler below can tell a
        // time-out from a lost connection.
        timedOut->set();
        connection->close();
    });
    try {
        co_return co_await connection->receive();
    } catch (...) {
        if (timedOut->isSet())
            throw ChatError::timeout();
        throw ChatError::unreachable();
    }
}

void ChatSession::attach(Connection connection, const Welcome &welcome)
{
    // Whatever was attached before ends here, so no writer or connection is left behind.
    if (m_outgoing)
        m_outgoing->finish();
    if (m_connection && m_connection != connection)
        m_connection->close();
    // The queue, the connection and the writer are in place before the welcome is applied, so
    // frames queued meanwhile have somewhere to go.
    m_outgoing = std::make_shared<Outgoing>();
    m_connection = connection;
    writeFrames(m_outgoing, connection);
    applyWelcome(welcome);
    startPing(connection);
}

// Waits for each send before taking the next frame, so frames leave in queue order. A finished
// queue yields no frame and ends the loop; a failed send closes the connection.
QCoro::Task<> ChatSession::writeFrames(std::shared_ptr<Outgoing> queue, Connection connection)
{
    while (std::optional<ClientFrame> frame = co_await queue->next()) {
        try {
            co_await connection->send(std::move(*frame));
        } catch (...) {
            connection->close();
            co_return;
        }
    }
}

// Applies frames one at a time until receiving or handling fails or the generation changes, then
// cleans up after the connection.
QCoro::Task<> ChatSession::serve(Connection connection, quint64 generation)
{
    QPointer<ChatSession> self(this);
    while (m_generation == generation) {
        std::optional<ServerFrame> frame;
        try {
            frame = co_await connection->receive();
        } catch (...) {
        }
        if (!self) {
            connection->close();
            co_return;
        }
        // A frame that arrives after a teardown or a newer loop is never applied.
        if (!frame || m_generation != generation)
            break;
        try {
            handle(*frame);
        } catch (...) {
            break;
        }
    }
    connection->close();
    // If the session holds another connection or none, someone else has already cleaned up, and
    // going on would tear down state that belongs to the newer connection.
    if (m_connection != connection)
        co_return;
    if (m_outgoing)
        m_outgoing->finish();
    m_outgoing.reset();
    m_connection.reset();
    cancelPing();
    failAllPending();
    stopTypingSignals();
}

// Raises the generation first, so whatever wakes below is already outdated. Each member is emptied
// before its object is stopped, so code run by that call cannot stop it a second time. The phase
// is left to the caller.
void ChatSession::teardown()
{
    ++m_generation;
    setRestoring(false);
    if (const auto wait = std::exchange(m_retryWait, nullptr))
        wait->resolve({});
    cancelPing();
    if (const auto outgoing = std::exchange(m_outgoing, nullptr))
        outgoing->finish();
    if (const auto connection = std::exchange(m_connection, nullptr))
        connection->close();
    if (const auto attempt = std::exchange(m_attempt, nullptr))
        attempt->close();
    failAllPending();
    stopTypingSignals();
    setStatus(ConnectionStatus::offline());
}

void ChatSession::failAllPending()
{
    // Taken out first, so a caller that reacts to the failure with a new request cannot change the
    // table during the loop.
    const auto replies = std::exchange(m_replies, {});
    for (const auto &slot : replies)
        slot->fail(ChatError::notConnected());
    m_historyRequests.clear();
    m_changesRequests.clear();
    setLoadingHistory({});
}

// No typing=false follows a connection that is gone.
void ChatSession::stopTypingSignals()
{
    for (QTimer *timer : std::as_const(m_typingStopTimers)) {
        // Deletion waits for the event loop, and the timer must not fire before then.
        timer->stop();
        timer->deleteLater();
    }
    m_typingStopTimers.clear();
    m_typingSentAt.clear();
}

void ChatSession::startPing(Connection connection)
{
    cancelPing();
    m_ping = std::make_shared<PingLoop>(PingLoop{m_pingInterval, m_replyTimeout, false, nullptr});
    pingLoop(m_ping, std::move(connection));
}

void ChatSession::cancelPing()
{
    if (const auto ping = std::exchange(m_ping, nullptr))
        ping->cancel();
}

// Sleeps first, then pings under a time limit. With the default 20 s interval and 15 s timeout, a
// connection that falls silent just after a ping is closed about 35 s later. A failed ping closes
// the connection but does not end this loop; cancelPing() does, which serve() calls in its
// clean-up.
QCoro::Task<> ChatSession::pingLoop(std::shared_ptr<PingLoop> loop, Connection connection)
{
    while (!loop->cancelled) {
        loop->sleep = startWait(loop->interval);
        co_await Wait::wait(loop->sleep);
        loop->sleep.reset();
        if (loop->cancelled)
            co_return;
        Watchdog watchdog(loop->timeout, [connection] { connection->close(); });
        try {
            co_await connection->ping();
        } catch (...) {
            connection->close();
        }
    }
}

void ChatSession::reconnectNow()
{
    switch (m_status.kind()) {
    case ConnectionStatus::Kind::Waiting:
        // Ends the pause early and keeps the attempt count, so another failure still gets the next
        // longer step of the backoff.
        if (m_retryWait)
            m_retryWait->resolve({});
        break;
    case ConnectionStatus::Kind::Offline:
        // While offline there is no wait to cut short, so a signed-in session needs a new loop
        // that opens its own connection.
        if (m_phase == SessionPhase::signedIn() && m_credentials)
            startLoop(nullptr);
        break;
    case ConnectionStatus::Kind::Connecting:
    case ConnectionStatus::Kind::Online:
        break;
    }
}
