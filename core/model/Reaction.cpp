#include "model/Reaction.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

Reaction Reaction::fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    return Reaction{
        required<QString>(json, "emoji"_L1),
        required<QList<QString>>(json, "userIDs"_L1),
    };
}

QJsonObject Reaction::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "emoji"_L1, emoji);
    JsonFields::write(json, "userIDs"_L1, userIDs);
    return json;
}
