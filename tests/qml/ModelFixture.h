#pragma once

// An application model over fakes of the desktop for the views under test, signed out
// or restored signed in as the test asks.

#include "AppModelFixture.h"
#include "ChatStateFixture.h"

#include <QObject>
#include <QVariantList>

#include <memory>

class ModelFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AppModel *model READ model NOTIFY modelChanged)
    Q_PROPERTY(QVariantList loginItemRequests READ loginItemRequests)

public:
    using QObject::QObject;

    AppModel *model() const { return m_fixture ? m_fixture->model.get() : nullptr; }

    QVariantList loginItemRequests() const
    {
        QVariantList requests;
        for (const bool enabled : m_fixture->loginItem.requests)
            requests.append(enabled);
        return requests;
    }

    // A new model: signed out for an empty `role`, else signed in as Giulia Ferraris
    // with the role ("staff" or "client"), one conversation and `unsent` messages
    // waiting in the outbox.
    Q_INVOKABLE void start(const QString &role = {}, bool withEmail = false, bool admin = false, int unsent = 0)
    {
        using namespace ChatStateFixture;
        m_fixture = std::make_unique<AppModelFixture>();
        if (role.isEmpty()) {
            m_fixture->start();
        } else {
            ChatState state = stateWith(1, 1);
            state.me = user(meID, QStringLiteral("Giulia Ferraris"),
                            role == QStringLiteral("client") ? Role::Client : Role::Staff);
            state.me->isAdmin = admin;
            if (withEmail)
                state.me->email = QStringLiteral("giulia@orvel.example");
            for (int i = 0; i < unsent; ++i)
                state.outbox.append(pending(QStringLiteral("p%1").arg(i)));
            m_fixture->start(state);
        }
        Q_EMIT modelChanged();
    }

    Q_INVOKABLE void expireSession() { model()->session()->endSession(SignOutReason::SessionExpired, true); }
    Q_INVOKABLE void setNotificationsAvailable(bool available) { m_fixture->notifications.available = available; }
    Q_INVOKABLE void setLaunchesAtLogin(bool launches)
    {
        m_fixture->loginItem.current = launches ? LoginItem::Status::Enabled : LoginItem::Status::NotRegistered;
    }

    // The server takes connections and answers nothing, until they are dropped.
    Q_INVOKABLE void holdConnections() { m_fixture->transport->refuses = false; }
    Q_INVOKABLE void dropConnections()
    {
        for (const auto &connection : std::as_const(m_fixture->transport->connections))
            connection->drop();
    }

Q_SIGNALS:
    void modelChanged();

private:
    std::unique_ptr<AppModelFixture> m_fixture;
};
