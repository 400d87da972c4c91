/*
 * Defines the two roles and their JSON coding, so that a Role member can stand in a field table as
 * text.
 */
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
    static Role read(JsonReader &reader, const Key &key);
    static void write(JsonWriter &writer, Role role) { writer.string(roleName(role)); }
};
