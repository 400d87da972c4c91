#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppModel;
class ChatSession;

// Signing out from a button: messages still waiting in the outbox would be lost with
// the account's local copy, so the user confirms first, told how many. A press while a
// sign-out runs does nothing.
class SignOutController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("model/AppModel.h")
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int unsentCount READ unsentCount NOTIFY unsentCountChanged)
    Q_PROPERTY(QString warning READ warning NOTIFY unsentCountChanged)

public:
    explicit SignOutController(QObject *parent = nullptr);

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    int unsentCount() const { return m_unsentCount; }
    // "1 messaggio non ancora inviato andrà perso.", "3 messaggi non ancora inviati…".
    QString warning() const;
    static QString warning(int unsentCount);

    // Signs out, or asks for confirmation first when messages would be lost.
    Q_INVOKABLE void request();
    // The user accepted the loss.
    Q_INVOKABLE void confirm();

Q_SIGNALS:
    void modelChanged();
    void unsentCountChanged();
    void confirmationRequested();

private:
    void followSession();
    void countUnsent();

    QPointer<AppModel> m_model;
    QPointer<ChatSession> m_session;
    int m_unsentCount = 0;
};
