#pragma once

#include "model/Role.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppModel;
class ChatSession;

// Who is signed in, as the account settings show it: name, e-mail, role and server of
// the current session's user.
class AccountSettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("model/AppModel.h")
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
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

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);

    bool signedIn() const;
    QString name() const;
    bool hasEmail() const;
    QString email() const;
    QString roleLabel() const;
    bool hasServer() const;
    QString serverText() const;

Q_SIGNALS:
    void modelChanged();
    void changed();

private:
    void followSession();
    ChatSession *session() const;

    QPointer<AppModel> m_model;
    QPointer<ChatSession> m_session;
};
