#pragma once

#include "controllers/PersonListModel.h"
#include "controllers/StateController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The service firm as a client user meets it: its name (the organisation inspector's
// card and the client home's title), whether its staff is online, its staff members,
// and the conversation the client home shows.
class OrganizationController : public StateController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString organization READ organization NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool isStaffOnline READ isStaffOnline NOTIFY changed)
    Q_PROPERTY(QString presence READ presence NOTIFY changed)
    Q_PROPERTY(PersonListModel *staff READ staff CONSTANT)
    Q_PROPERTY(QString firstConversationID READ firstConversationID NOTIFY changed)

public:
    explicit OrganizationController(QObject *parent = nullptr);

    // As the chat state holds it; empty before the first welcome.
    QString organization() const { return m_organization; }
    // The organisation's name, or "Quillo" while it has none.
    QString title() const;
    bool isStaffOnline() const { return m_staffOnline; }
    QString presence() const { return m_presence; }
    PersonListModel *staff() { return &m_staff; }
    // The first conversation in the sidebar's order; empty when there is none.
    QString firstConversationID() const { return m_firstConversationID; }

Q_SIGNALS:
    void changed();

protected:
    void refresh() override;

private:
    QString m_organization;
    bool m_staffOnline = false;
    QString m_presence;
    QString m_firstConversationID;
    PersonListModel m_staff;
};
