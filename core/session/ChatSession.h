#pragma once

#include "session/Completion.h"
#include "session/ConnectionStatus.h"
#include "session/SessionClock.h"
#include "session/SessionEvent.h"
#include "session/SessionPhase.h"
#include "session/SignOutReason.h"
#include "state/ChatState.h"
#include "store/SavedSession.h"
#include "store/SessionCredentials.h"
#include "support/Backoff.h"
#include "support/FrameQueue.h"
#include "wire/ClientFrame.h"
#include "wire/ClientInfo.h"
#include "wire/ServerFrame.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

class ChatTransport;
class SessionStore;
class TransportConnection;

// The client engine for one server account: signs in, keeps one connection alive,
// matches requests with replies, applies every server frame to the chat state and
// sends what the user does. Lives on the UI thread; every member is touched there.
class ChatSession : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SessionPhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(ConnectionStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(ChatState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QUrl server READ server NOTIFY serverChanged)
    Q_PROPERTY(std::optional<SignOutReason> signOutReason READ signOutReason NOTIFY signOutReasonChanged)
    Q_PROPERTY(QSet<QString> loadingHistory READ loadingHistory NOTIFY loadingHistoryChanged)
    Q_PROPERTY(bool restoring READ isRestoring NOTIFY restoringChanged)

public:
    using Duration = std::chrono::milliseconds;
    using Connection = std::shared_ptr<TransportConnection>;

    static constexpr Duration defaultPingInterval{20000};
    static constexpr Duration defaultReplyTimeout{15000};
    static constexpr std::chrono::seconds saveDelay{1};
    // Changes that keep coming are still saved this long after the first unsaved one.
    static constexpr std::chrono::seconds saveMaxWait{5};
    static constexpr std::chrono::milliseconds deliveryBatchDelay{250};
    static constexpr std::chrono::milliseconds typingRepeatInterval{3000};
    static constexpr std::chrono::seconds typingStopDelay{5};
    static constexpr std::chrono::seconds signOutWatchdog{2};
    static constexpr qint64 historyPageLimit = 100;
    static constexpr qsizetype savedMessagesLimit = 200;
    static inline const QString olderMarker = QStringLiteral("|older");
    static inline const QString newerMarker = QStringLiteral("|newer");

    // Starts nothing: no task, no connection, no store access. `clock` defaults to the system's.
    ChatSession(std::shared_ptr<ChatTransport> transport, std::shared_ptr<SessionStore> store, ClientInfo clientInfo,
                Backoff backoff = Backoff(), Duration pingInterval = defaultPingInterval,
                Duration replyTimeout = defaultReplyTimeout, bool isDemo = false,
                std::shared_ptr<SessionClock> clock = {}, QObject *parent = nullptr);
    // Its suspended loops end through queued events after the destructor, so the owner
    // destroys it while the event loop still runs (by deleteLater() from a slot of one of its
    // signals), or, when the loop is about to end for good, deletes it and then calls
    // runPendingEvents().
    ~ChatSession() override;

    // Observable properties; only the session's operations write them.
    SessionPhase phase() const { return m_phase; }
    ConnectionStatus status() const { return m_status; }
    const ChatState &state() const { return m_state; }
    // Empty while no account was ever held; kept when a session ends.
    QUrl server() const { return m_server; }
    std::optional<SignOutReason> signOutReason() const { return m_signOutReason; }
    QSet<QString> loadingHistory() const { return m_loadingHistory; }
    // From restoreInBackground() until the saved sign-in has been taken or found missing,
    // or a sign-in, sign-out or stop has overtaken the restore.
    bool isRestoring() const { return m_restoring; }

    bool isDemo() const { return m_isDemo; }
    const std::optional<User> &me() const { return m_state.me; }
    // Called on the UI thread; events are dropped while it is empty.
    void setOnEvent(std::function<void(const SessionEvent &)> onEvent) { m_onEvent = std::move(onEvent); }

    // Sign-in, restore and session end.
    void restore();
    // Like restore(), but the saved credentials and chat state are read and decoded off the
    // UI thread; `restoring` is true from the call until the session has taken them (phase
    // signedIn, loop started) or found none. No-op unless signed out with a store and not
    // already restoring.
    void restoreInBackground();
    QCoro::Task<> signIn(QString email, QString password, QUrl server);
    QCoro::Task<> signUp(QString name, QString email, QString companyName, QString password, QString text,
                         QUrl server);
    QCoro::Task<> redeemInvite(QString code, QString name, QString password, QUrl server);
    QCoro::Task<> authenticate(ClientFrame frame, QUrl server);
    QCoro::Task<> signOut();
    void endSession(SignOutReason reason, bool keepState);
    void backToSignIn();
    void stop();
    void persistNow();
    void persistAndFlush();
    void scheduleSave();

    // The connection loop.
    void reconnectNow();

    // History.
    void requestHistory(const QString &conversationID, const HistoryDirection &direction);
    void ensureHistory(const QString &conversationID);
    bool isLoadingOlder(const QString &conversationID) const;

    // Account and organisation requests.
    QCoro::Task<QList<ReceiptEntry>> receipts(QString conversationID, qint64 seq);
    QCoro::Task<> setAvatar(std::optional<QByteArray> image);
    QCoro::Task<Invite> createInvite(std::optional<QString> clientID, std::optional<QString> companyName, QString name,
                                     QString email);
    QCoro::Task<QString> createGroup(QString name, QList<QString> memberIDs);
    QCoro::Task<> updateGroup(QString conversationID, std::optional<QString> name, QList<QString> add,
                              QList<QString> remove);
    QCoro::Task<> leaveGroup(QString conversationID);
    QCoro::Task<> updateClient(QString clientID, QString notes);

    // Messaging.
    void sendMessage(const QString &text, const QString &conversationID, std::optional<qint64> replyToSeq = {});
    void retry(const QString &clientID);
    void discard(const QString &clientID);
    QCoro::Task<> edit(QString conversationID, qint64 seq, QString text);
    // "delete" is a keyword.
    QCoro::Task<> deleteMessage(QString conversationID, qint64 seq);
    QCoro::Task<> react(QString conversationID, qint64 seq, std::optional<QString> emoji);
    void markRead(const QString &conversationID);
    void noteTyping(const QString &conversationID);
    void stopTyping(const QString &conversationID);

Q_SIGNALS:
    void phaseChanged();
    void statusChanged();
    void stateChanged();
    void serverChanged();
    void signOutReasonChanged();
    void loadingHistoryChanged();
    void restoringChanged();

private:
    using Wait = Completion<std::monostate>;
    using Outgoing = FrameQueue<ClientFrame>;
    struct PingLoop;

    // Property writers: an equal value notifies nobody.
    void setPhase(SessionPhase phase);
    void setStatus(ConnectionStatus status);
    void setState(ChatState state);
    void setServer(QUrl server);
    void setSignOutReason(std::optional<SignOutReason> reason);
    void setLoadingHistory(QSet<QString> keys);
    void setRestoring(bool restoring);
    // A change in place through the state's own operations always notifies.
    template<typename Change>
    decltype(auto) changeState(Change &&change)
    {
        struct Notify {
            ChatSession *session;
            ~Notify() { Q_EMIT session->stateChanged(); }
        } notify{this};
        return std::forward<Change>(change)(m_state);
    }
    void raise(SessionEvent event);
    // A wait that ends when its time is up or when it is resolved early, exactly once.
    static std::shared_ptr<Wait> startWait(std::chrono::milliseconds length);
    std::chrono::milliseconds scaled(std::chrono::duration<double> delay) const;
    ChatState loadedState(const QString &userID) const;
    static ChatState ownState(std::optional<ChatState> saved, const QString &userID);

    // Restore.
    void takeSavedSession(std::optional<SavedSession> saved);
    QCoro::Task<> finishRestore(QFuture<std::optional<SavedSession>> loading, quint64 generation);

    // Sign-in.
    QCoro::Task<std::pair<Connection, ServerFrame>> openWith(ClientFrame frame, QUrl server, quint64 generation);
    void finishSignIn(Connection connection, const Welcome &welcome, const QUrl &server);

    // Welcome catch-up.
    void applyWelcome(const Welcome &welcome);

    // Connection loop and keep-alive.
    void startLoop(Connection connection);
    QCoro::Task<> run(quint64 generation, Connection connection);
    QCoro::Task<std::optional<std::pair<Connection, Welcome>>> connectAndResume(SessionCredentials credentials,
                                                                             quint64 generation);
    QCoro::Task<> sendFirst(Connection connection, ClientFrame frame);
    QCoro::Task<ServerFrame> receiveFirst(Connection connection);
    void attach(Connection connection, const Welcome &welcome);
    QCoro::Task<> serve(Connection connection, quint64 generation);
    void teardown();
    void failAllPending();
    void stopTypingSignals();
    void startPing(Connection connection);
    void cancelPing();
    static QCoro::Task<> writeFrames(std::shared_ptr<Outgoing> queue, Connection connection);
    static QCoro::Task<> pingLoop(std::shared_ptr<PingLoop> loop, Connection connection);

    // Requests and replies.
    bool enqueue(const ClientFrame &frame);
    QCoro::Task<ServerFrame> request(ClientFrame frame);
    void requestChanges(const QString &conversationID);
    static QString loadingKey(const QString &conversationID, const HistoryDirection &direction);
    bool resumeReply(const QString &requestID, const ServerFrame &frame);

    // Inbound frames.
    void handle(const ServerFrame &frame);
    void receive(const ChatMessage &message, bool notify);
    void handleHistory(const HistoryPage &page);
    void handleChanges(const ChangesPage &page);
    void scheduleTypingPrune();
    void handleError(const ServerError &error);
    void queueDelivered(const QString &conversationID);
    void flushDelivered();

    // Messaging.
    QCoro::Task<> requestOK(ClientFrame frame);
    void enqueueSend(const PendingMessage &pending);

    // Fixed at construction.
    std::shared_ptr<ChatTransport> m_transport;
    std::shared_ptr<SessionStore> m_store;
    ClientInfo m_clientInfo;
    Backoff m_backoff;
    Duration m_pingInterval;
    Duration m_replyTimeout;
    bool m_isDemo;
    std::shared_ptr<SessionClock> m_clock;

    // Observable.
    SessionPhase m_phase = SessionPhase::signedOut();
    ConnectionStatus m_status = ConnectionStatus::offline();
    ChatState m_state;
    QUrl m_server;
    std::optional<SignOutReason> m_signOutReason;
    QSet<QString> m_loadingHistory;
    bool m_restoring = false;

    std::function<void(const SessionEvent &)> m_onEvent;
    std::optional<SessionCredentials> m_credentials;
    Connection m_connection;
    // The connection of a sign-in or resume in flight, closed by a teardown.
    Connection m_attempt;
    std::shared_ptr<Outgoing> m_outgoing;
    quint64 m_generation = 0;
    std::shared_ptr<Wait> m_retryWait;
    std::shared_ptr<PingLoop> m_ping;

    QHash<QString, std::shared_ptr<Completion<ServerFrame>>> m_replies;
    QHash<QString, std::pair<QString, HistoryDirection>> m_historyRequests;
    QHash<QString, QString> m_changesRequests;

    QHash<QString, QDateTime> m_typingSentAt;
    QHash<QString, QTimer *> m_typingStopTimers;
    QSet<QString> m_deliveryPending;
    QTimer m_saveTimer;
    QTimer m_saveDeadline;
    QTimer m_deliveryTimer;
    QTimer m_typingPruneTimer;
};
