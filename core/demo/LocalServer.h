#pragma once

#include "model/ChatMessage.h"
#include "model/ClientCompany.h"
#include "model/Conversation.h"
#include "model/Invite.h"
#include "model/ReceiptEntry.h"
#include "model/User.h"
#include "support/FrameQueue.h"
#include "wire/ClientFrame.h"
#include "wire/ServerFrame.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

// The in-process chat server of a demonstration. It lives on the thread that
// creates it; every operation runs to its end without suspending, so the handling
// of one frame is atomic. Replies and broadcasts go into the peers' frame queues,
// which the local connections drain on their own. Shared by std::shared_ptr: the
// transport, every local connection and every pending simulated reply hold it.
class LocalServer : public std::enable_shared_from_this<LocalServer>
{
public:
    using Clock = std::function<QDateTime()>;
    // Runs the action once after the delay, on the server's thread.
    using Scheduler = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

    // The pauses of a simulated reply: delivered, then read and typing, then the answer.
    struct ReplyDelays {
        std::chrono::milliseconds delivered{500};
        std::chrono::milliseconds read{900};
        std::chrono::milliseconds answer{2000};
    };

    struct Options {
        QString organization;
        qint64 minimumBuild = 0; // 0 accepts every build
        bool autoReply = false;
        std::chrono::milliseconds inviteLifetime{std::chrono::hours(24 * 7)};
        Clock clock;         // null: the system clock
        Scheduler scheduler; // null: single-shot timers of the current thread
        ReplyDelays replyDelays;
    };

    struct Account {
        User user;
        QByteArray salt;
        QByteArray passwordHash; // SHA-256 of salt + UTF-8 password
    };

    using Queue = FrameQueue<ServerFrame>;

    struct Peer {
        std::shared_ptr<Queue> frames;
        std::optional<QString> userID; // present exactly while signed in
        std::optional<QString> token;
    };

    struct StoredInvite {
        Invite invite;
        bool used = false;
    };

    struct ReceiptStep {
        QString conversationID;
        QString userID;
        bool isRead = false;
        qint64 seq = 0;
        QDateTime at;
    };

    // Creation goes through std::make_shared: simulated replies hold the server.
    explicit LocalServer(Options options);
    // A new server holding the demonstration organisation, dated from now.
    static std::shared_ptr<LocalServer> seeded(Options options);
    LocalServer(const LocalServer &) = delete;
    LocalServer &operator=(const LocalServer &) = delete;

    const Options &options() const { return m_options; }

    // Connections.
    std::pair<int, std::shared_ptr<Queue>> connect();
    void disconnect(int peerID);
    void dropAllConnections();
    void revokeAllTokens();
    int connectionCount() const { return int(m_peers.size()); }
    void receive(const ClientFrame &frame, int peerID);

    // Routing and visibility.
    void send(const ServerFrame &frame, const QSet<QString> &to, std::optional<int> exceptPeer = std::nullopt,
              const std::optional<QString> &exceptUser = std::nullopt);
    void sendError(const std::optional<QString> &replyTo, const QString &code, int peerID);
    bool canSee(const User &a, const User &b) const;
    bool canAccess(const User &user, const Conversation &conversation) const;
    QSet<QString> recipients(const QString &conversationID) const;
    QSet<QString> visibleUserIDs(const User &user) const;
    QSet<QString> staffIDs() const { return m_staffIDs; }
    QList<User> allUsers() const;
    bool isConnected(const QString &userID) const;
    void broadcastPresence(const QString &userID, bool online, std::optional<int> exceptPeer = std::nullopt);
    void broadcastUser(const User &user);

    // Accounts and sign-in.
    void login(const LoginRequest &request, int peerID);
    void resume(const ResumeRequest &request, int peerID);
    void redeem(const RedeemRequest &request, int peerID);
    void signUp(const SignUpRequest &request, int peerID);
    void signIn(int peerID, const QString &userID, const std::optional<QString> &token);
    Welcome welcome(const QString &userID, const QString &token) const;
    bool checkClient(qint64 protocolVersion, qint64 build, int peerID);

    // Credentials.
    std::optional<Account> account(const QString &email) const;
    static QByteArray hashPassword(const QString &password, const QByteArray &salt);
    static QString makeToken();

    // Messaging.
    void handleSend(const SendRequest &request, const User &user, int peerID);
    void handleHistory(const HistoryRequest &request, const User &user, int peerID);
    void handleEdit(const EditRequest &request, const User &user, int peerID);
    void handleDelete(const DeleteRequest &request, const User &user, int peerID);
    void handleReact(const ReactRequest &request, const User &user, int peerID);
    void handleChanges(const ChangesRequest &request, const User &user, int peerID);
    void storeUpdated(ChatMessage message, const QString &replyTo, int peerID);
    std::optional<ChatMessage> message(qint64 seq, const QString &conversationID) const;
    ChatMessage withQuote(ChatMessage message) const;
    static bool isSingleEmoji(const QString &text);

    // Receipts and typing.
    std::optional<qint64> advanceReceipt(const QString &conversationID, const QString &userID, qint64 seq,
                                         bool isRead);
    void handleTyping(const TypingRequest &request, const User &user);
    void handleReceipts(const ReceiptsRequest &request, const User &user, int peerID);
    static ReceiptEntry receiptEntries(const QString &userID, const QList<ReceiptStep> &steps);

    // Administration.
    void handleSetAvatar(const SetAvatarRequest &request, const User &user, int peerID);
    static std::optional<QString> imageType(const QByteArray &data);
    void handleCreateInvite(const InviteRequest &request, const User &user, int peerID);
    void handleUpdateClient(const UpdateClientRequest &request, const User &user, int peerID);
    void handleCreateGroup(const CreateGroupRequest &request, const User &user, int peerID);
    void handleUpdateGroup(const UpdateGroupRequest &request, const User &user, int peerID);
    void conversationChanged(const QString &conversationID);

    // Seeding: trusted content put in from outside the protocol; sends nothing.
    User addStaff(const QString &name, const QString &email, const QString &password, bool isAdmin);
    ClientCompany addCompany(const QString &name, const std::optional<QString> &notes = std::nullopt,
                             const std::optional<QDateTime> &createdAt = std::nullopt);
    User addClientUser(const QString &name, const QString &email, const QString &password, const QString &clientID);
    Conversation addGroup(const QString &title, const QList<QString> &memberIDs);
    std::optional<ChatMessage> seedMessage(const QString &text, const QString &authorID, const QString &clientID,
                                           const QDateTime &sentAt);
    std::optional<ChatMessage> seedGroupMessage(const QString &text, const QString &authorID,
                                                const QString &conversationID, const QDateTime &sentAt);
    std::optional<ChatMessage> seedReply(const QString &text, const QString &authorID, const QString &clientID,
                                         qint64 replyToSeq, const QDateTime &sentAt);
    void addReaction(const QString &emoji, const QString &userID, const QString &clientID, qint64 seq);
    void seedReceipt(const QString &userID, const QString &clientID, qint64 seq);
    std::optional<qint64> seedRead(const QString &userID, const QString &conversationID, qint64 seq);
    void setSimulatedOnline(const QSet<QString> &userIDs);
    std::optional<Conversation> directConversation(const QString &clientID) const;
    std::optional<QString> directConversationID(const QString &clientID) const;

    // Simulated replies.
    static const QList<QString> &staffReplies();
    static const QList<QString> &clientReplies();
    void scheduleAutoReply(const ChatMessage &message, const User &author);
    void simulateDelivered(const QString &userID, const QString &conversationID);
    void simulateReadAndTyping(const QString &userID, const QString &conversationID);
    void postAutoReply(const QString &line, const QString &userID, const QString &conversationID);

    // Read access for tests and the demonstration factory.
    const QHash<QString, Account> &accounts() const { return m_accounts; }
    const QHash<QString, ClientCompany> &clients() const { return m_clients; }
    const QHash<QString, Conversation> &conversations() const { return m_conversations; }
    QList<ChatMessage> messages(const QString &conversationID) const { return m_messages.value(conversationID); }
    const QList<ReceiptStep> &receiptLog() const { return m_receiptLog; }
    const QHash<QString, StoredInvite> &invites() const { return m_invites; }
    const QSet<QString> &simulatedOnline() const { return m_simulatedOnline; }
    int replyCounter() const { return m_replyCounter; }
    std::optional<QString> peerUserID(int peerID) const;

    // The current time, floored to whole milliseconds.
    QDateTime now() const;

private:
    void handleAuthenticated(const ClientFrame &frame, const User &user, int peerID);
    void handleReadMarker(const ReadRequest &request, const User &user, int peerID, bool isRead);
    void push(int peerID, const ServerFrame &frame);
    bool isSignedIn(int peerID) const;
    void storeAccount(const User &user, const QString &password);
    std::optional<ChatMessage> storeSeeded(const QString &conversationID, const QString &text,
                                           const QString &authorID, const QDateTime &sentAt,
                                           std::optional<qint64> replyToSeq);
    // Stores a new message under its conversation's next seq, as the newest one; the
    // conversation exists and the caller made every check.
    ChatMessage appendMessage(ChatMessage message);
    // The caller's own message while it may still be edited or deleted; otherwise
    // answers the refusal and gives nothing.
    std::optional<ChatMessage> changeableMessage(const QString &requestID, const QString &conversationID, qint64 seq,
                                                 const User &user, int peerID);
    // Index into the conversation's list, or -1.
    qsizetype indexOf(const QString &conversationID, qint64 seq) const;
    void schedule(std::chrono::milliseconds delay, std::function<void()> action);
    static QString sentKey(const QString &authorID, const QString &clientID);

    Options m_options;
    QHash<QString, Account> m_accounts;
    QHash<QString, QString> m_tokens;
    QHash<QString, ClientCompany> m_clients;
    QHash<QString, Conversation> m_conversations;
    QHash<QString, QList<ChatMessage>> m_messages;
    QList<ReceiptStep> m_receiptLog;
    QHash<QString, StoredInvite> m_invites;
    std::map<int, Peer> m_peers;
    int m_nextPeerID = 1;
    QSet<QString> m_simulatedOnline;
    int m_replyCounter = 0;

    // Indexes over data that never moves: accounts are never removed and a user
    // keeps its company; a company keeps its one direct conversation.
    QSet<QString> m_staffIDs;
    QHash<QString, QSet<QString>> m_usersByClient;
    QSet<QString> m_usersWithoutClient;
    QHash<QString, QString> m_directByClient;
    QList<QString> m_groupIDs;
    // Signed-in connections by user, so fan-out visits only the targets' connections.
    QHash<QString, QList<int>> m_peersByUser;
    // Per conversation: author and client identifier of each message to its index,
    // so a repeated send is found without a scan.
    QHash<QString, QHash<QString, qsizetype>> m_sentIndex;
};
