#pragma once

#include "wire/JsonFields.h"

#include <QString>

#include <optional>

enum class Role { Staff, Client };

QString roleName(Role role);
// Exact and case-sensitive: "Staff" is no role.
std::optional<Role> roleFromName(QStringView name);

template<>
struct JsonFields::Coding<Role> {
    static Role read(const QJsonValue &value, QLatin1StringView key);
    static QJsonValue write(Role role) { return roleName(role); }
};
