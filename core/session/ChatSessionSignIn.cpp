/*
 * Moves the session between signed out and signed in, and saves what has to survive a restart. A
 * saved session comes in through takeSavedSession, a new one through authenticate, openWith and
 * finishSignIn; both end in startLoop. m_generation tells a coroutine after an await whether
 * something newer has taken over. endSession is the common way out, and scheduleSave and
 * persistNow hand the state to the store in between.
 */
#include "session/ChatSession.h"

#include "session/Watchdog.h"
#include "store/SessionStore.h"
#include "support/ChatError.h"
#include "support/InviteCode.h"
#include "transport/ChatTransport.h"
#include "transport/TransportConnection.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

void ChatSession::restore()
{
    if (m_phase != SessionPhase::signedOut() || !m_store)
        return;
    takeSavedSession(m_store->loadSession());
}

void ChatSession::restoreInBackground()
{
    // m_restoring keeps a second call from starting another load while the first is under way.
    if (m_phase != SessionPhase::signedOut() || !m_store || m_restoring)
        return;
    setRestoring(true);
    QFuture<std::optional<SavedSession>> loading = m_store->loadSessionInBackground();
    // Posted, so the result is taken from the event loop even when the store had it at once.
    QMetaObject::invokeMethod(
        this, [this, loading, generation = m_generation] { finishRestore(loading, generation); },
        Qt::QueuedConnection);
}

// A teardown or a started loop in the meantime raised the generation and ended `restoring`:
// the sign-in, sign-out or stop that did it wins over the late result.
QCoro::Task<> ChatSession::finishRestore(QFuture<std::optional<SavedSession>> loading, quint64 generation)
{
    QPointer<ChatSession> self(this);
    std::optional<SavedSession> saved = co_await loading;
    if (!self || m_generation != generation || !m_restoring)
        co_return;
    takeSavedSession(std::move(saved));
}

// Without a saved session only the restoring flag is cleared. Otherwise credentials, server and
// state are in place before the phase changes and the loop starts.
void ChatSession::takeSavedSession(std::optional<SavedSession> saved)
{
    if (!saved) {
        setRestoring(false);
        return;
    }
    const QString userID = saved->credentials.userID;
    m_credentials = saved->credentials;
    setServer(saved->credentials.server);
    setState(ownState(std::move(saved->state), userID));
    setPhase(SessionPhase::signedIn());
    // No connection is open yet, so the loop gets none; finishSignIn passes the one it already
    // has.
    startLoop(nullptr);
}

ChatState ChatSession::loadedState(const QString &userID) const
{
    return m_store ? ownState(m_store->loadState(userID), userID) : ChatState();
}

// A saved state that names another user than its key is somebody else's: never shown.
ChatState ChatSession::ownState(std::optional<ChatState> saved, const QString &userID)
{
    // A saved state that names no user is accepted; only a different id is rejected.
    if (!saved || (saved->me && saved->me->id != userID))
        return {};
    return std::move(*saved);
}

QCoro::Task<> ChatSession::signIn(QString email, QString password, QUrl server)
{
    // Built before the await: GCC 12 mishandles temporaries inside a co_await expression.
    ClientFrame frame = ClientFrame::login({email.trimmed(), password, m_clientInfo});
    co_await authenticate(std::move(frame), server);
}

// Names, address and text are trimmed, but the password is sent exactly as typed, since spaces may
// belong to it. A blank company name is sent as absent.
QCoro::Task<> ChatSession::signUp(QString name, QString email, QString companyName, QString password, QString text,
                                  QUrl server)
{
    const QString company = companyName.trimmed();
    SignUpRequest request{name.trimmed(),
                          email.trimmed(),
                          company.isEmpty() ? std::nullopt : std::optional(company),
                          password,
                          text.trimmed(),
                          QString(),
                          m_clientInfo};
    ClientFrame frame = ClientFrame::signup(std::move(request));
    co_await authenticate(std::move(frame), server);
}

QCoro::Task<> ChatSession::redeemInvite(QString code, QString name, QString password, QUrl server)
{
    ClientFrame frame = ClientFrame::redeem({InviteCode::normalize(code), name.trimmed(), password, m_clientInfo});
    co_await authenticate(std::move(frame), server);
}

QCoro::Task<> ChatSession::authenticate(ClientFrame frame, QUrl server)
{
    QPointer<ChatSession> self(this);
    // Read before the teardown, to know afterwards whether there was a session to go back to.
    const bool wasServing = m_phase == SessionPhase::signedIn() && m_credentials.has_value();
    teardown();
    // Read after the teardown, which raises the generation itself; an earlier value would make
    // this attempt look overtaken from the start.
    const quint64 generation = m_generation;

    std::exception_ptr failure;
    std::pair<Connection, ServerFrame> opened;
    try {
        opened = co_await openWith(std::move(frame), server, generation);
    } catch (...) {
        // Failures are collected rather than thrown here, so that connection errors and refusals
        // both reach the reconnect step below.
        failure = std::current_exception();
    }
    if (!self)
        throw ChatError::notConnected();

    if (!failure) {
        auto &[connection, reply] = opened;
        switch (reply.kind) {
        case ServerFrame::Kind::Welcome:
            finishSignIn(connection, reply.get<Welcome>(), server);
            co_return;
        case ServerFrame::Kind::Error: {
            connection->close();
            const auto &error = reply.get<ServerError>();
            // This also changes the phase from signedIn, so the reconnect below is skipped and the
            // session stays in upgradeRequired.
            if (error.code == u"upgrade_required")
                setPhase(SessionPhase::upgradeRequired(error.minimumBuild));
            failure = std::make_exception_ptr(ChatError::server(error.code, error.message));
            break;
        }
        default:
            connection->close();
            failure = std::make_exception_ptr(ChatError::unexpectedReply());
            break;
        }
    }
    // A session that was signed in before this attempt keeps its account and reconnects;
    // an attempt overtaken by a newer one leaves everything to that one.
    if (m_generation == generation && wasServing && m_phase == SessionPhase::signedIn() && m_credentials)
        startLoop(nullptr);
    std::rethrow_exception(failure);
}

// Connects, sends the first frame and waits for the first reply. Another sign-in, a
// teardown or a new loop in the meantime closes the connection and fails as notConnected.
QCoro::Task<std::pair<ChatSession::Connection, ServerFrame>> ChatSession::openWith(ClientFrame frame, QUrl server,
                                                                                   quint64 generation)
{
    QPointer<ChatSession> self(this);
    // self is tested first because reading m_generation needs a living session. The check is
    // repeated after each await, as the session can change or go during any of them.
    const auto superseded = [&] { return !self || m_generation != generation; };

    Connection connection;
    try {
        connection = co_await m_transport->connect(server);
    } catch (const ChatError &) {
        throw;
    } catch (...) {
        // Errors of other types become unreachable, so callers deal with ChatError alone.
        throw ChatError::unreachable();
    }
    if (superseded()) {
        connection->close();
        throw ChatError::notConnected();
    }
    m_attempt = connection;

    std::exception_ptr failure;
    std::optional<ServerFrame> reply;
    try {
        co_await sendFirst(connection, std::move(frame));
        if (!superseded())
            reply = co_await receiveFirst(connection);
    } catch (const ChatError &) {
        failure = std::current_exception();
    } catch (...) {
        failure = std::make_exception_ptr(ChatError::unreachable());
    }
    // A newer attempt may have put its own connection here, and that one must stay.
    if (self && m_attempt == connection)
        m_attempt.reset();
    // Being overtaken outranks any failure of the exchange itself. Past both checks the reply is
    // certain to be set, because receiving was neither skipped nor failed.
    if (superseded()) {
        connection->close();
        throw ChatError::notConnected();
    }
    if (failure) {
        connection->close();
        std::rethrow_exception(failure);
    }
    co_return std::pair(connection, std::move(*reply));
}

void ChatSession::finishSignIn(Connection connection, const Welcome &welcome, const QUrl &server)
{
    // The same user keeps the state in memory, with its outbox and read positions; another user
    // gets the state saved under that id, or an empty one.
    if (!m_state.me || m_state.me->id != welcome.me.id)
        setState(loadedState(welcome.me.id));
    m_credentials = SessionCredentials{server, welcome.token, welcome.me.id};
    setServer(server);
    // Credentials without their token would resume another account at the next start.
    if (m_store && !m_store->saveCredentials(*m_credentials))
        m_store->clearCredentials();
    setSignOutReason(std::nullopt);
    setPhase(SessionPhase::signedIn());
    attach(connection, welcome);
    startLoop(connection);
}

// The server is told only when online, and signing out here does not depend on it: a failed send
// is ignored.
QCoro::Task<> ChatSession::signOut()
{
    QPointer<ChatSession> self(this);
    if (m_connection && m_status == ConnectionStatus::online()) {
        const Connection connection = m_connection;
        // Limits how long a stalled send can hold up signing out. The callback has its own copy of
        // the connection, so it does not rely on the session.
        Watchdog watchdog(scaled(signOutWatchdog), [connection] { connection->close(); });
        try {
            ClientFrame logout = ClientFrame::logout();
            co_await connection->send(std::move(logout));
        } catch (...) {
        }
        if (!self)
            co_return;
    }
    endSession(SignOutReason::UserRequested, false);
}

void ChatSession::endSession(SignOutReason reason, bool keepState)
{
    // Saving or clearing the state needs the user id from the credentials, so it comes before they
    // are reset. With keepState the saved state remains for the next sign-in of that user; the
    // saved credentials go in both cases.
    if (keepState)
        persistNow();
    else if (m_credentials && m_store)
        m_store->clearState(m_credentials->userID);
    teardown();
    if (m_store)
        m_store->clearCredentials();
    m_credentials.reset();
    setState(ChatState());
    setPhase(SessionPhase::signedOut());
    setSignOutReason(reason);
}

void ChatSession::backToSignIn()
{
    if (m_phase.kind() == SessionPhase::Kind::UpgradeRequired)
        endSession(SignOutReason::UserRequested, true);
}

// Saves before the teardown and, unlike endSession, does not clear the stored credentials, so a
// later start can restore the session.
void ChatSession::stop()
{
    persistNow();
    teardown();
}

// The store takes a copy of the state as it is, and trims and writes it on its own thread.
void ChatSession::persistNow()
{
    // Both timers are stopped because this save covers what they were waiting for; the next
    // scheduleSave starts a new deadline.
    m_saveTimer.stop();
    m_saveDeadline.stop();
    // Without a known user there is no state worth keeping, and writing it would replace a good
    // one saved earlier.
    if (m_store && m_credentials && m_state.me)
        m_store->saveState(m_state, m_credentials->userID, savedMessagesLimit);
}

void ChatSession::persistAndFlush()
{
    persistNow();
    if (m_store)
        m_store->flush();
}

void ChatSession::scheduleSave()
{
    if (!m_store || !m_credentials)
        return;
    // Each change restarts the short delay, so a burst ends in one save. The deadline is not
    // restarted while it runs; without it, changes arriving faster than the delay could put off
    // saving for good.
    m_saveTimer.start(scaled(saveDelay));
    if (!m_saveDeadline.isActive())
        m_saveDeadline.start(scaled(saveMaxWait));
}
