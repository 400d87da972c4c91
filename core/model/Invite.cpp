#include "model/Invite.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

Invite Invite::fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    return Invite{
        required<QString>(json, "code"_L1),
        required<QString>(json, "clientID"_L1),
        required<QString>(json, "name"_L1),
        required<QString>(json, "email"_L1),
        required<QDateTime>(json, "expiresAt"_L1),
    };
}

QJsonObject Invite::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "code"_L1, code);
    JsonFields::write(json, "clientID"_L1, clientID);
    JsonFields::write(json, "name"_L1, name);
    JsonFields::write(json, "email"_L1, email);
    JsonFields::write(json, "expiresAt"_L1, expiresAt);
    return json;
}
