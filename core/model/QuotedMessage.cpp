#include "model/QuotedMessage.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

QuotedMessage QuotedMessage::fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    return QuotedMessage{
        required<qint64>(json, "seq"_L1),
        required<QString>(json, "authorID"_L1),
        withDefault<QString>(json, "text"_L1, QString()),
        withDefault<bool>(json, "deleted"_L1, false),
    };
}

QJsonObject QuotedMessage::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "seq"_L1, seq);
    JsonFields::write(json, "authorID"_L1, authorID);
    JsonFields::write(json, "text"_L1, text);
    JsonFields::write(json, "deleted"_L1, deleted);
    return json;
}
