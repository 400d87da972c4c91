#pragma once

#include "controllers/PersonListModel.h"
#include "controllers/StateController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// A client company as its inspector shows it to staff: the card, the people who have
// an account, and the invitation for one more.
class ClientController : public StateController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString clientID READ clientID WRITE setClientID NOTIFY clientIDChanged)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString since READ since NOTIFY changed)
    Q_PROPERTY(PersonListModel *people READ people CONSTANT)
    Q_PROPERTY(bool hasPeople READ hasPeople NOTIFY changed)
    Q_PROPERTY(QString inviteLabel READ inviteLabel NOTIFY changed)

public:
    explicit ClientController(QObject *parent = nullptr);

    QString clientID() const { return m_clientID; }
    void setClientID(const QString &clientID);
    // The company's name; empty when the chat state does not know the company.
    QString name() const { return m_name; }
    // The name, or "Cliente" for an unknown company.
    QString title() const;
    // "Cliente dal " and the day the company was created; empty for an unknown company.
    QString since() const { return m_since; }
    PersonListModel *people() { return &m_people; }
    bool hasPeople() const { return m_people.count() > 0; }
    QString inviteLabel() const;

    // Opens the invitation sheet with this company chosen.
    Q_INVOKABLE void invite();

Q_SIGNALS:
    void clientIDChanged();
    void changed();

protected:
    void refresh() override;

private:
    QString m_clientID;
    bool m_known = false;
    QString m_name;
    QString m_since;
    PersonListModel m_people;
};
