#include "wire/ClientInfo.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

ClientInfo ClientInfo::fromJson(const QJsonObject &json)
{
    return {
        JsonFields::required<qint64>(json, "protocol"_L1),
        JsonFields::required<QString>(json, "version"_L1),
        JsonFields::required<qint64>(json, "build"_L1),
        JsonFields::required<QString>(json, "device"_L1),
    };
}

QJsonObject ClientInfo::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "protocol"_L1, protocolVersion);
    JsonFields::write(json, "version"_L1, version);
    JsonFields::write(json, "build"_L1, build);
    JsonFields::write(json, "device"_L1, device);
    return json;
}
