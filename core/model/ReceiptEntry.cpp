#include "model/ReceiptEntry.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

ReceiptEntry ReceiptEntry::fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    return ReceiptEntry{
        required<QString>(json, "userID"_L1),
        optional<QDateTime>(json, "deliveredAt"_L1),
        optional<QDateTime>(json, "readAt"_L1),
    };
}

QJsonObject ReceiptEntry::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "userID"_L1, userID);
    JsonFields::write(json, "deliveredAt"_L1, deliveredAt);
    JsonFields::write(json, "readAt"_L1, readAt);
    return json;
}
