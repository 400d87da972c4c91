#include "model/PendingMessage.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

PendingMessage PendingMessage::fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    return PendingMessage{
        required<QString>(json, "clientID"_L1),
        required<QString>(json, "conversationID"_L1),
        required<QString>(json, "text"_L1),
        required<QDateTime>(json, "createdAt"_L1),
        optional<QString>(json, "failure"_L1),
        optional<qint64>(json, "replyToSeq"_L1),
    };
}

QJsonObject PendingMessage::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "clientID"_L1, clientID);
    JsonFields::write(json, "conversationID"_L1, conversationID);
    JsonFields::write(json, "text"_L1, text);
    JsonFields::write(json, "createdAt"_L1, createdAt);
    JsonFields::write(json, "failure"_L1, failure);
    JsonFields::write(json, "replyToSeq"_L1, replyToSeq);
    return json;
}
