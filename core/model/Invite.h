#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// A single-use invitation for a new client user.
struct Invite {
    QString code;
    QString clientID;
    QString name;
    QString email;
    QDateTime expiresAt;

    static Invite fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const Invite &, const Invite &) = default;
};
