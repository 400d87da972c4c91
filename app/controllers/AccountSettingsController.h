#pragma once

#include "controllers/ModelController.h"
#include "model/Role.h"

#include <QString>
#include <QUrl>

#include <optional>

// Who is signed in, as the account settings show it: name, e-mail, role and server of
// the current session's user.
class AccountSettingsController : public ModelController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool hasEmail READ hasEmail NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY changed)
    Q_PROPERTY(bool hasServer READ hasServer NOTIFY changed)
    Q_PROPERTY(QString serverText READ serverText NOTIFY changed)

public:
    explicit AccountSettingsController(QObject *parent = nullptr);

    // "Cliente", "Staff, amministratore" or "Staff".
    static QString roleLabel(Role role, bool isAdmin);
    // The "Server" row's value; none when the row is left out.
    static std::optional<QString> serverRow(bool isDemo, const QUrl &server);

    bool signedIn() const;
    QString name() const;
    bool hasEmail() const;
    QString email() const;
    QString roleLabel() const;
    bool hasServer() const;
    QString serverText() const;

Q_SIGNALS:
    void changed();

protected:
    void sessionSwitched() override;
    void modelSwitched() override;
};
