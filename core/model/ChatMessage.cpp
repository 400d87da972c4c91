#include "model/ChatMessage.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

ChatMessage ChatMessage::fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    return ChatMessage{
        required<QString>(json, "id"_L1),
        required<QString>(json, "clientID"_L1),
        required<QString>(json, "conversationID"_L1),
        required<qint64>(json, "seq"_L1),
        required<QString>(json, "authorID"_L1),
        withDefault<QString>(json, "text"_L1, QString()),
        required<QDateTime>(json, "sentAt"_L1),
        optional<qint64>(json, "replyToSeq"_L1),
        optional<QuotedMessage>(json, "reply"_L1),
        optional<QDateTime>(json, "editedAt"_L1),
        optional<QDateTime>(json, "deletedAt"_L1),
        withDefault<QList<Reaction>>(json, "reactions"_L1, {}),
        withDefault<qint64>(json, "revision"_L1, 0),
    };
}

QJsonObject ChatMessage::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "clientID"_L1, clientID);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "seq"_L1, seq);
    JsonFields::write(json, "authorID"_L1, authorID);
    JsonFields::write(json, "text"_L1, text);
    JsonFields::write(json, "sentAt"_L1, sentAt);
    JsonFields::write(json, "replyToSeq"_L1, replyToSeq);
    JsonFields::write(json, "reply"_L1, reply);
    JsonFields::write(json, "editedAt"_L1, editedAt);
    JsonFields::write(json, "deletedAt"_L1, deletedAt);
    JsonFields::write(json, "reactions"_L1, reactions);
    JsonFields::write(json, "revision"_L1, revision);
    return json;
}
