#include "model/Conversation.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

Conversation Conversation::fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    return Conversation{
        required<QString>(json, "id"_L1),
        withDefault<ConversationKind>(json, "kind"_L1, ConversationKind::Direct),
        optional<QString>(json, "clientID"_L1),
        required<QString>(json, "title"_L1),
        optional<QList<QString>>(json, "memberIDs"_L1),
        required<qint64>(json, "lastSeq"_L1),
        optional<ChatMessage>(json, "lastMessage"_L1),
        withDefault<QMap<QString, qint64>>(json, "reads"_L1, {}),
        withDefault<QMap<QString, qint64>>(json, "delivered"_L1, {}),
        withDefault<qint64>(json, "revision"_L1, 0),
    };
}

QJsonObject Conversation::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "kind"_L1, kind);
    JsonFields::write(json, "clientID"_L1, clientID);
    JsonFields::write(json, "title"_L1, title);
    JsonFields::write(json, "memberIDs"_L1, memberIDs);
    JsonFields::write(json, "lastSeq"_L1, lastSeq);
    JsonFields::write(json, "lastMessage"_L1, lastMessage);
    JsonFields::write(json, "reads"_L1, reads);
    JsonFields::write(json, "delivered"_L1, delivered);
    JsonFields::write(json, "revision"_L1, revision);
    return json;
}
