#include "wire/ClientRequests.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

LoginRequest LoginRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "email"_L1),
        JsonFields::required<QString>(json, "password"_L1),
        JsonFields::required<ClientInfo>(json, "client"_L1),
    };
}

QJsonObject LoginRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "email"_L1, email);
    JsonFields::write(json, "password"_L1, password);
    JsonFields::write(json, "client"_L1, client);
    return json;
}

ResumeRequest ResumeRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "token"_L1),
        JsonFields::required<ClientInfo>(json, "client"_L1),
    };
}

QJsonObject ResumeRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "token"_L1, token);
    JsonFields::write(json, "client"_L1, client);
    return json;
}

RedeemRequest RedeemRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "code"_L1),
        JsonFields::required<QString>(json, "name"_L1),
        JsonFields::required<QString>(json, "password"_L1),
        JsonFields::required<ClientInfo>(json, "client"_L1),
    };
}

QJsonObject RedeemRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "code"_L1, code);
    JsonFields::write(json, "name"_L1, name);
    JsonFields::write(json, "password"_L1, password);
    JsonFields::write(json, "client"_L1, client);
    return json;
}

SignUpRequest SignUpRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "name"_L1),
        JsonFields::required<QString>(json, "email"_L1),
        JsonFields::optional<QString>(json, "companyName"_L1),
        JsonFields::required<QString>(json, "password"_L1),
        JsonFields::required<QString>(json, "text"_L1),
        JsonFields::required<QString>(json, "website"_L1),
        JsonFields::required<ClientInfo>(json, "client"_L1),
    };
}

QJsonObject SignUpRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "name"_L1, name);
    JsonFields::write(json, "email"_L1, email);
    JsonFields::write(json, "companyName"_L1, companyName);
    JsonFields::write(json, "password"_L1, password);
    JsonFields::write(json, "text"_L1, text);
    JsonFields::write(json, "website"_L1, website);
    JsonFields::write(json, "client"_L1, client);
    return json;
}

SendRequest SendRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "id"_L1),
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<QString>(json, "text"_L1),
        JsonFields::optional<qint64>(json, "replyToSeq"_L1),
    };
}

QJsonObject SendRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "text"_L1, text);
    JsonFields::write(json, "replyToSeq"_L1, replyToSeq);
    return json;
}

HistoryRequest HistoryRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "id"_L1),
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::optional<qint64>(json, "after"_L1),
        JsonFields::optional<qint64>(json, "before"_L1),
        JsonFields::required<qint64>(json, "limit"_L1),
    };
}

QJsonObject HistoryRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "after"_L1, after);
    JsonFields::write(json, "before"_L1, before);
    JsonFields::write(json, "limit"_L1, limit);
    return json;
}

EditRequest EditRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "id"_L1),
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<qint64>(json, "seq"_L1),
        JsonFields::required<QString>(json, "text"_L1),
    };
}

QJsonObject EditRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "seq"_L1, seq);
    JsonFields::write(json, "text"_L1, text);
    return json;
}

DeleteRequest DeleteRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "id"_L1),
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<qint64>(json, "seq"_L1),
    };
}

QJsonObject DeleteRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "seq"_L1, seq);
    return json;
}

ReactRequest ReactRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "id"_L1),
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<qint64>(json, "seq"_L1),
        JsonFields::optional<QString>(json, "emoji"_L1),
    };
}

QJsonObject ReactRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "seq"_L1, seq);
    JsonFields::write(json, "emoji"_L1, emoji);
    return json;
}

ChangesRequest ChangesRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "id"_L1),
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<qint64>(json, "since"_L1),
    };
}

QJsonObject ChangesRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "since"_L1, since);
    return json;
}

ReadRequest ReadRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<qint64>(json, "seq"_L1),
    };
}

QJsonObject ReadRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "seq"_L1, seq);
    return json;
}

TypingRequest TypingRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<bool>(json, "isTyping"_L1),
    };
}

QJsonObject TypingRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "isTyping"_L1, isTyping);
    return json;
}

ReceiptsRequest ReceiptsRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "id"_L1),
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::required<qint64>(json, "seq"_L1),
    };
}

QJsonObject ReceiptsRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "seq"_L1, seq);
    return json;
}

SetAvatarRequest SetAvatarRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "id"_L1),
        JsonFields::optional<QString>(json, "image"_L1),
    };
}

QJsonObject SetAvatarRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "image"_L1, image);
    return json;
}

InviteRequest InviteRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "id"_L1),
        JsonFields::optional<QString>(json, "clientID"_L1),
        JsonFields::optional<QString>(json, "companyName"_L1),
        JsonFields::required<QString>(json, "name"_L1),
        JsonFields::required<QString>(json, "email"_L1),
    };
}

QJsonObject InviteRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "clientID"_L1, clientID);
    JsonFields::write(json, "companyName"_L1, companyName);
    JsonFields::write(json, "name"_L1, name);
    JsonFields::write(json, "email"_L1, email);
    return json;
}

UpdateClientRequest UpdateClientRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "id"_L1),
        JsonFields::required<QString>(json, "clientID"_L1),
        JsonFields::optional<QString>(json, "name"_L1),
        JsonFields::optional<QString>(json, "notes"_L1),
    };
}

QJsonObject UpdateClientRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "clientID"_L1, clientID);
    JsonFields::write(json, "name"_L1, name);
    JsonFields::write(json, "notes"_L1, notes);
    return json;
}

CreateGroupRequest CreateGroupRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "id"_L1),
        JsonFields::required<QString>(json, "name"_L1),
        JsonFields::required<QList<QString>>(json, "memberIDs"_L1),
    };
}

QJsonObject CreateGroupRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "name"_L1, name);
    JsonFields::write(json, "memberIDs"_L1, memberIDs);
    return json;
}

UpdateGroupRequest UpdateGroupRequest::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<QString>(json, "id"_L1),
        JsonFields::required<QString>(json, "conversationID"_L1),
        JsonFields::optional<QString>(json, "name"_L1),
        JsonFields::optional<QList<QString>>(json, "add"_L1),
        JsonFields::optional<QList<QString>>(json, "remove"_L1),
    };
}

QJsonObject UpdateGroupRequest::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "name"_L1, name);
    JsonFields::write(json, "add"_L1, add);
    JsonFields::write(json, "remove"_L1, remove);
    return json;
}
