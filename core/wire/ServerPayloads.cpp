#include "wire/ServerPayloads.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

Welcome Welcome::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "token"_L1),
        JsonFields::required<User>(json, "me"_L1),
        JsonFields::required<QString>(json, "organization"_L1),
        JsonFields::required<QList<User>>(json, "users"_L1),
        JsonFields::required<QList<ClientCompany>>(json, "clients"_L1),
        JsonFields::required<QList<Conversation>>(json, "conversations"_L1),
        JsonFields::required<QList<QString>>(json, "online"_L1),
    };
}

QJsonObject Welcome::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "token"_L1, token);
    JsonFields::write(json, "me"_L1, me);
    JsonFields::write(json, "organization"_L1, organization);
    JsonFields::write(json, "users"_L1, users);
    JsonFields::write(json, "clients"_L1, clients);
    JsonFields::write(json, "conversations"_L1, conversations);
    JsonFields::write(json, "online"_L1, online);
    return json;
}

Ack Ack::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "replyTo"_L1),
        JsonFields::required<ChatMessage>(json, "message"_L1),
    };
}

QJsonObject Ack::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "replyTo"_L1, replyTo);
    JsonFields::write(json, "message"_L1, message);
    return json;
}

MessageEvent MessageEvent::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<ChatMessage>(json, "message"_L1),
    };
}

QJsonObject MessageEvent::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "message"_L1, message);
    return json;
}

HistoryPage HistoryPage::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "replyTo"_L1),
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<QList<ChatMessage>>(json, "messages"_L1),
        JsonFields::required<bool>(json, "hasMore"_L1),
    };
}

QJsonObject HistoryPage::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "replyTo"_L1, replyTo);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "messages"_L1, messages);
    JsonFields::write(json, "hasMore"_L1, hasMore);
    return json;
}

ChangesPage ChangesPage::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "replyTo"_L1),
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<QList<ChatMessage>>(json, "messages"_L1),
        JsonFields::required<bool>(json, "hasMore"_L1),
        JsonFields::required<qint64>(json, "revision"_L1),
    };
}

QJsonObject ChangesPage::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "replyTo"_L1, replyTo);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "messages"_L1, messages);
    JsonFields::write(json, "hasMore"_L1, hasMore);
    JsonFields::write(json, "revision"_L1, revision);
    return json;
}

ReadEvent ReadEvent::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<QString>(json, "userID"_L1),
        JsonFields::required<qint64>(json, "seq"_L1),
    };
}

QJsonObject ReadEvent::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "userID"_L1, userID);
    JsonFields::write(json, "seq"_L1, seq);
    return json;
}

TypingEvent TypingEvent::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<QString>(json, "userID"_L1),
        JsonFields::required<bool>(json, "isTyping"_L1),
    };
}

QJsonObject TypingEvent::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "userID"_L1, userID);
    JsonFields::write(json, "isTyping"_L1, isTyping);
    return json;
}

PresenceEvent PresenceEvent::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "userID"_L1),
        JsonFields::required<bool>(json, "online"_L1),
    };
}

QJsonObject PresenceEvent::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "userID"_L1, userID);
    JsonFields::write(json, "online"_L1, online);
    return json;
}

ConversationEvent ConversationEvent::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<Conversation>(json, "conversation"_L1),
    };
}

QJsonObject ConversationEvent::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "conversation"_L1, conversation);
    return json;
}

ConversationRemovedEvent ConversationRemovedEvent::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "conversationID"_L1),
    };
}

QJsonObject ConversationRemovedEvent::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "conversationID"_L1, conversationID);
    return json;
}

ReceiptsReply ReceiptsReply::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "replyTo"_L1),
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<qint64>(json, "seq"_L1),
        JsonFields::required<QList<ReceiptEntry>>(json, "entries"_L1),
    };
}

QJsonObject ReceiptsReply::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "replyTo"_L1, replyTo);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "seq"_L1, seq);
    JsonFields::write(json, "entries"_L1, entries);
    return json;
}

ClientEvent ClientEvent::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<ClientCompany>(json, "client"_L1),
    };
}

QJsonObject ClientEvent::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "client"_L1, client);
    return json;
}

UserEvent UserEvent::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<User>(json, "user"_L1),
    };
}

QJsonObject UserEvent::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "user"_L1, user);
    return json;
}

InviteCreated InviteCreated::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "replyTo"_L1),
        JsonFields::required<Invite>(json, "invite"_L1),
    };
}

QJsonObject InviteCreated::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "replyTo"_L1, replyTo);
    JsonFields::write(json, "invite"_L1, invite);
    return json;
}

OKReply OKReply::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "replyTo"_L1),
        JsonFields::optional<QString>(json, "conversationID"_L1),
        JsonFields::optional<ChatMessage>(json, "message"_L1),
    };
}

QJsonObject OKReply::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "replyTo"_L1, replyTo);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "message"_L1, message);
    return json;
}

ServerError ServerError::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::optional<QString>(json, "replyTo"_L1),
        JsonFields::required<QString>(json, "code"_L1),
        JsonFields::optional<QString>(json, "message"_L1),
        JsonFields::optional<qint64>(json, "minimumBuild"_L1),
    };
}

QJsonObject ServerError::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "replyTo"_L1, replyTo);
    JsonFields::write(json, "code"_L1, code);
    JsonFields::write(json, "message"_L1, message);
    JsonFields::write(json, "minimumBuild"_L1, minimumBuild);
    return json;
}
