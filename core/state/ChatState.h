#pragma once

#include "model/ChatMessage.h"
#include "model/ClientCompany.h"
#include "model/Conversation.h"
#include "model/PendingMessage.h"
#include "model/User.h"
#include "state/HistoryDirection.h"
#include "state/InsertResult.h"
#include "wire/WireCoding.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

struct Welcome;
struct ReadEvent;
struct ChangesPage;
struct HistoryPage;
struct TypingEvent;
struct Delivery;

// The client's local copy of the organisation as the signed-in user sees it.
//
// A value: every member is an implicitly shared Qt container, so a copy costs a
// few reference counts and an unchanged member compares equal by its shared data.
// Ordered maps keep every walk deterministic; only `messages`, which is looked up
// for every incoming message and never walked where order shows, is hashed.
//
// An empty cached list or an empty typing map is never kept: every operation and
// the reader remove such entries, so states that look equal compare equal.
//
// Operations change the state in place, never fail and ignore conversations
// they do not know.
struct ChatState {
    std::optional<User> me;
    QString organization;
    QMap<QString, User> users;                  // by user id
    QMap<QString, ClientCompany> clients;       // by client-company id
    QMap<QString, Conversation> conversations;  // by conversation id
    QHash<QString, QList<ChatMessage>> messages; // by conversation id: one run of consecutive seqs
    QMap<QString, qint64> historyStart;         // by conversation id, once the beginning is known
    QList<PendingMessage> outbox;               // oldest first
    QMap<QString, qint64> revisions;            // by conversation id; absent reads as 0
    QSet<QString> online;                       // never stored
    QMap<QString, QMap<QString, QDateTime>> typing; // conversation id -> user id -> expiry; never stored

    static constexpr std::chrono::milliseconds typingLifetime{6000};
    // Largest distance behind lastSeq that is caught up page by page.
    static constexpr qint64 catchUpLimit = 500;

    // Stored form. Reading throws DecodingError; never yields a partial state.
    QUILLO_JSON_OWN_CODING(ChatState)
    // The stored form of storageSnapshot(messageLimit), written without making the snapshot.
    void writeJson(JsonWriter &writer, qsizetype messageLimit) const;

    // Record rules (ChatState.cpp).
    void clearTyping(const QString &userID, const QString &conversationID);
    void applyUpdate(const ChatMessage &message);

    // Welcome merge and conversation updates (ChatState.cpp).
    void applyWelcome(const Welcome &welcome);
    void applyRead(const ReadEvent &event);
    void applyDelivered(const ReadEvent &event);
    void applyMessageUpdate(const ChatMessage &message);
    void applyChanges(const ChangesPage &page);
    void setPresence(const QString &userID, bool isOnline);
    void upsertConversation(const Conversation &conversation);
    void removeConversation(const QString &conversationID);
    void upsertUser(const User &user);
    void upsertClient(const ClientCompany &client);
    void setClientNotes(const std::optional<QString> &notes, const QString &clientID);
    QList<PendingMessage> unfailedOutbox() const;
    std::optional<qint64> staleRevision(const QString &conversationID) const;

    // Message insertion and history (ChatStateMessages.cpp).
    InsertResult insert(const ChatMessage &message);
    void applyHistory(const HistoryPage &page, const HistoryDirection &direction);
    std::optional<HistoryDirection> catchUpDirection(const QString &conversationID) const;
    std::optional<HistoryDirection> neededHistory(const QString &conversationID) const;
    std::optional<ChatMessage> message(const QString &conversationID, qint64 seq) const;
    QList<ChatMessage> messagesIn(const QString &conversationID) const;
    bool hasMoreHistory(const QString &conversationID) const;

    // Outbox, markers, typing and snapshot (ChatStateOutbox.cpp).
    qint64 readMarker(const QString &conversationID) const;
    std::optional<qint64> markRead(const QString &conversationID);
    std::optional<qint64> markDelivered(const QString &conversationID);
    void markFailed(const QString &clientID, const QString &failure);
    std::optional<PendingMessage> resetFailure(const QString &clientID);
    std::optional<PendingMessage> makePending(const QString &text, const QString &conversationID,
                                              std::optional<qint64> replyToSeq);
    void removePending(const QString &clientID);
    void setTyping(const TypingEvent &event, const QDateTime &at);
    void pruneTyping(const QDateTime &now);
    ChatState storageSnapshot(qsizetype limit) const;

    // Read-only queries for the screens (ChatStateQueries.cpp; Delivery in state/Delivery.h).
    qint64 unreadCount(const QString &conversationID) const;
    qint64 totalUnread() const;
    QList<Conversation> sortedConversations() const;
    static bool conversationPrecedes(const Conversation &a, const Conversation &b);
    std::optional<Conversation> directConversation(const QString &clientID) const;
    QList<QString> otherParticipants(const QString &conversationID) const;
    Delivery delivery(qint64 seq, const QString &conversationID) const;
    bool isRead(qint64 seq, const QString &conversationID) const;
    QList<User> members(const QString &conversationID) const;
    QList<User> clientUsers(const QString &clientID) const;
    QList<User> staffUsers() const;
    QList<User> typingUsers(const QString &conversationID, const QDateTime &now) const;
    QString name(const QString &userID) const;
    bool isStaffOnline() const;
    bool isClientOnline(const QString &clientID) const;
    QList<PendingMessage> pending(const QString &conversationID) const;
    std::optional<QuotedMessage> quote(const ChatMessage &message) const;
    bool canChange(const ChatMessage &message, const QDateTime &now) const;

    friend bool operator==(const ChatState &, const ChatState &) = default;
};
