#pragma once

#include "model/ChatMessage.h"
#include "model/ClientCompany.h"
#include "model/Conversation.h"
#include "model/Invite.h"
#include "model/ReceiptEntry.h"
#include "model/User.h"
#include "wire/WireCoding.h"

#include <QList>
#include <QString>

#include <optional>

// The payloads of server frames. Every non-optional key is required when read;
// only the model records nested inside have reading defaults.

// The whole visible state of the organisation, the answer to the first frame of a connection.
struct Welcome {
    QString token; // presented in resume on every later connection
    User me;
    QString organization;
    QList<User> users;
    QList<ClientCompany> clients;
    QList<Conversation> conversations;
    QList<QString> online; // identifiers of the users online

    QUILLO_JSON_CODING(Welcome)

    friend bool operator==(const Welcome &, const Welcome &) = default;
};

// The answer to send: the message as stored, with its sequence number.
struct Ack {
    QString replyTo; // the client identifier of the message
    ChatMessage message;

    QUILLO_JSON_CODING(Ack)

    friend bool operator==(const Ack &, const Ack &) = default;
};

// A new message, or a changed one as it now stands.
struct MessageEvent {
    ChatMessage message;

    QUILLO_JSON_CODING(MessageEvent)

    friend bool operator==(const MessageEvent &, const MessageEvent &) = default;
};

// One page of a conversation, in ascending seq.
struct HistoryPage {
    QString replyTo;
    QString conversationID;
    QList<ChatMessage> messages;
    bool hasMore = false; // beyond the last message when asked with after, before the first otherwise

    QUILLO_JSON_CODING(HistoryPage)

    friend bool operator==(const HistoryPage &, const HistoryPage &) = default;
};

// The messages changed since the revision a changes request gave.
struct ChangesPage {
    QString replyTo;
    QString conversationID;
    QList<ChatMessage> messages;
    bool hasMore = false;
    qint64 revision = 0; // the conversation's change revision when the page was made

    QUILLO_JSON_CODING(ChangesPage)

    friend bool operator==(const ChangesPage &, const ChangesPage &) = default;
};

// A user's delivered or read position moved; the frame type tells which.
struct ReadEvent {
    QString conversationID;
    QString userID;
    qint64 seq = 0;

    QUILLO_JSON_CODING(ReadEvent)

    friend bool operator==(const ReadEvent &, const ReadEvent &) = default;
};

struct TypingEvent {
    QString conversationID;
    QString userID;
    bool isTyping = false;

    QUILLO_JSON_CODING(TypingEvent)

    friend bool operator==(const TypingEvent &, const TypingEvent &) = default;
};

struct PresenceEvent {
    QString userID;
    bool online = false;

    QUILLO_JSON_CODING(PresenceEvent)

    friend bool operator==(const PresenceEvent &, const PresenceEvent &) = default;
};

// A conversation was created or changed.
struct ConversationEvent {
    Conversation conversation;

    QUILLO_JSON_CODING(ConversationEvent)

    friend bool operator==(const ConversationEvent &, const ConversationEvent &) = default;
};

// The user no longer has this conversation.
struct ConversationRemovedEvent {
    QString conversationID;

    QUILLO_JSON_CODING(ConversationRemovedEvent)

    friend bool operator==(const ConversationRemovedEvent &, const ConversationRemovedEvent &) = default;
};

// Delivery and read times of one message, one entry per recipient.
struct ReceiptsReply {
    QString replyTo;
    QString conversationID;
    qint64 seq = 0;
    QList<ReceiptEntry> entries;

    QUILLO_JSON_CODING(ReceiptsReply)

    friend bool operator==(const ReceiptsReply &, const ReceiptsReply &) = default;
};

struct ClientEvent {
    ClientCompany client;

    QUILLO_JSON_CODING(ClientEvent)

    friend bool operator==(const ClientEvent &, const ClientEvent &) = default;
};

struct UserEvent {
    User user;

    QUILLO_JSON_CODING(UserEvent)

    friend bool operator==(const UserEvent &, const UserEvent &) = default;
};

struct InviteCreated {
    QString replyTo;
    Invite invite;

    QUILLO_JSON_CODING(InviteCreated)

    friend bool operator==(const InviteCreated &, const InviteCreated &) = default;
};

// The success answer to the requests that need no data back.
struct OKReply {
    QString replyTo;
    std::optional<QString> conversationID; // the new group, for createGroup
    std::optional<ChatMessage> message; // as stored after an edit, delete or react

    QUILLO_JSON_CODING(OKReply)

    friend bool operator==(const OKReply &, const OKReply &) = default;
};

// The failure answer to any request, or a notice about the session as a whole.
// The session reports it to its callers as a ChatError.
struct ServerError {
    std::optional<QString> replyTo; // absent for the first frame of a connection and session notices
    QString code; // lower snake case, e.g. "upgrade_required"
    std::optional<QString> message; // the server's own text
    std::optional<qint64> minimumBuild; // with "upgrade_required"

    QUILLO_JSON_CODING(ServerError)

    friend bool operator==(const ServerError &, const ServerError &) = default;
};
