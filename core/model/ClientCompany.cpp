#include "model/ClientCompany.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

ClientCompany ClientCompany::fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    return ClientCompany{
        required<QString>(json, "id"_L1),
        required<QString>(json, "name"_L1),
        optional<QString>(json, "notes"_L1),
        required<QDateTime>(json, "createdAt"_L1),
    };
}

QJsonObject ClientCompany::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "name"_L1, name);
    JsonFields::write(json, "notes"_L1, notes);
    JsonFields::write(json, "createdAt"_L1, createdAt);
    return json;
}
