#pragma once

#include "model/Role.h"
#include "wire/WireCoding.h"

#include <QString>

#include <optional>

// A person who can sign in.
struct User {
    QString id;
    QString name;
    std::optional<QString> email;
    Role role = Role::Staff;
    std::optional<QString> clientID;
    bool isAdmin = false;
    std::optional<QString> avatar; // "data:" URL, web address or server path

    // Up to two user-perceived characters, upper-cased; "?" when the name has none.
    QString initials() const;

    QUILLO_JSON_CODING(User)

    friend bool operator==(const User &, const User &) = default;
};
