/*
 * Builds and destroys the session and holds the writers of its observable properties. A writer
 * compares, stores and only then signals, so a slot that reads the property gets the new value.
 * The constructor connects the timers to their handlers, and the destructor releases whatever
 * still waits: the frame writer, the connections, the retry wait, the ping loop and the callers
 * awaiting a reply.
 */
#include "session/ChatSession.h"

#include "store/SessionStore.h"
#include "support/ChatError.h"
#include "transport/ChatTransport.h"
#include "transport/TransportConnection.h"

// A null clock is replaced by a plain SessionClock, so the rest of the session uses m_clock
// unchecked.
ChatSession::ChatSession(std::shared_ptr<ChatTransport> transport, std::shared_ptr<SessionStore> store,
                         ClientInfo clientInfo, Backoff backoff, Duration pingInterval, Duration replyTimeout,
                         bool isDemo, std::shared_ptr<SessionClock> clock, QObject *parent)
    : QObject(parent)
    , m_transport(std::move(transport))
    , m_store(std::move(store))
    , m_clientInfo(std::move(clientInfo))
    , m_backoff(backoff)
    , m_pingInterval(pingInterval)
    , m_replyTimeout(replyTimeout)
    , m_isDemo(isDemo)
    , m_clock(clock ? std::move(clock) : std::make_shared<SessionClock>())
{
    // Both save timers end in the same persistNow(), whichever runs out first.
    m_saveTimer.setSingleShot(true);
    connect(&m_saveTimer, &QTimer::timeout, this, &ChatSession::persistNow);
    m_saveDeadline.setSingleShot(true);
    connect(&m_saveDeadline, &QTimer::timeout, this, &ChatSession::persistNow);
    m_deliveryTimer.setSingleShot(true);
    connect(&m_deliveryTimer, &QTimer::timeout, this, &ChatSession::flushDelivered);
    m_typingPruneTimer.setSingleShot(true);
    connect(&m_typingPruneTimer, &QTimer::timeout, this, [this] {
        changeState([&](ChatState &state) { state.pruneTyping(m_clock->now()); });
        // The timer is single-shot, so the next prune has to be arranged after each run.
        scheduleTypingPrune();
    });
}

// Sends nothing and saves nothing; suspended loops find the session gone and stop.
ChatSession::~ChatSession()
{
    // A QPointer to the session is cleared only in ~QObject, after this body, so until then the
    // raised generation is what tells the loops that they are outdated.
    ++m_generation;
    // Ends the queue that writeFrames() reads; that coroutine holds its own reference and may
    // outlive the session.
    if (m_outgoing)
        m_outgoing->finish();
    if (m_connection)
        m_connection->close();
    if (m_attempt)
        m_attempt->close();
    if (m_retryWait)
        m_retryWait->resolve({});
    cancelPing();
    // Their time-outs die with the session, so callers awaiting an answer are let go here.
    for (const auto &slot : std::exchange(m_replies, {}))
        slot->fail(ChatError::notConnected());
}

void ChatSession::setPhase(SessionPhase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void ChatSession::setStatus(ConnectionStatus status)
{
    if (m_status == status)
        return;
    m_status = std::move(status);
    Q_EMIT statusChanged();
}

void ChatSession::setState(ChatState state)
{
    if (m_state == state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void ChatSession::setServer(QUrl server)
{
    if (m_server == server)
        return;
    m_server = std::move(server);
    Q_EMIT serverChanged();
}

void ChatSession::setSignOutReason(std::optional<SignOutReason> reason)
{
    if (m_signOutReason == reason)
        return;
    m_signOutReason = reason;
    Q_EMIT signOutReasonChanged();
}

void ChatSession::setLoadingHistory(QSet<QString> keys)
{
    if (m_loadingHistory == keys)
        return;
    m_loadingHistory = std::move(keys);
    Q_EMIT loadingHistoryChanged();
}

void ChatSession::setRestoring(bool restoring)
{
    if (m_restoring == restoring)
        return;
    m_restoring = restoring;
    Q_EMIT restoringChanged();
}

void ChatSession::raise(SessionEvent event)
{
    if (m_onEvent)
        m_onEvent(event);
}

// The session's clock turns the delay into a timer length, so a clock given to the constructor
// controls it.
std::chrono::milliseconds ChatSession::scaled(std::chrono::duration<double> delay) const
{
    return m_clock->timerLength(delay);
}
