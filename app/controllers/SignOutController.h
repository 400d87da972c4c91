#pragma once

#include "controllers/ModelController.h"

#include <QString>

// Signing out from a button: messages still waiting in the outbox would be lost with
// the account's local copy, so the user confirms first, told how many. A press while a
// sign-out runs does nothing.
class SignOutController : public ModelController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int unsentCount READ unsentCount NOTIFY unsentCountChanged)
    Q_PROPERTY(QString warning READ warning NOTIFY unsentCountChanged)

public:
    explicit SignOutController(QObject *parent = nullptr);

    int unsentCount() const { return m_unsentCount; }
    // "1 messaggio non ancora inviato andrà perso.", "3 messaggi non ancora inviati…".
    QString warning() const;
    static QString warning(int unsentCount);

    // Signs out, or asks for confirmation first when messages would be lost.
    Q_INVOKABLE void request();
    // The user accepted the loss.
    Q_INVOKABLE void confirm();

Q_SIGNALS:
    void unsentCountChanged();
    void confirmationRequested();

protected:
    void sessionSwitched() override;

private:
    void countUnsent();

    int m_unsentCount = 0;
};
