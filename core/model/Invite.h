#pragma once

#include "wire/WireCoding.h"

#include <QDateTime>
#include <QString>

// A single-use invitation for a new client user.
struct Invite {
    QString code;
    QString clientID;
    QString name;
    QString email;
    QDateTime expiresAt;

    QUILLO_JSON_CODING(Invite)

    friend bool operator==(const Invite &, const Invite &) = default;
};
