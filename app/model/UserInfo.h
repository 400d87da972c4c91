#pragma once

#include "model/User.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A person as the screens read one: a value, empty (`valid` false) for nobody.
struct UserInfo {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(bool valid MEMBER valid)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(bool isStaff MEMBER isStaff)
    Q_PROPERTY(QString clientID MEMBER clientID)
    Q_PROPERTY(bool isAdmin MEMBER isAdmin)
    Q_PROPERTY(QString avatar MEMBER avatar)
    // An empty photo reference is still one.
    Q_PROPERTY(bool hasAvatar MEMBER hasAvatar)

public:
    bool valid = false;
    QString id;
    QString name;
    QString email;
    bool isStaff = false;
    QString clientID;
    bool isAdmin = false;
    QString avatar;
    bool hasAvatar = false;

    static UserInfo from(const std::optional<User> &user);

    friend bool operator==(const UserInfo &, const UserInfo &) = default;
};
