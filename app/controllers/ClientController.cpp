/*
 * Derives a client company's card and list of people from the chat state. refresh recomputes both
 * for the current client ID; the people go to their own list model, while name and date are stored
 * here and announced only when they differ.
 */
#include "controllers/ClientController.h"

#include "model/AppModel.h"
#include "state/ChatState.h"
#include "text/DateLabels.h"

using namespace Qt::Literals::StringLiterals;

ClientController::ClientController(QObject *parent)
    : StateController(parent)
{
    // hasPeople and inviteLabel depend on the number of people, which refresh does not compare
    // itself.
    connect(&m_people, &PersonListModel::countChanged, this, &ClientController::changed);
}

void ClientController::setClientID(const QString &clientID)
{
    setInput(m_clientID, clientID, &ClientController::clientIDChanged);
}

QString ClientController::title() const
{
    return m_known ? m_name : u"Cliente"_s;
}

QString ClientController::inviteLabel() const
{
    return hasPeople() ? u"Invita un'altra persona…"_s : u"Crea un invito…"_s;
}

void ClientController::invite()
{
    if (model())
        model()->presentInvite(m_clientID);
}

void ClientController::refresh()
{
    const ChatState &current = state();
    QList<PersonListModel::Person> people;
    for (const User &person : current.clientUsers(m_clientID))
        people.append({person, current.online.contains(person.id), std::nullopt});
    m_people.setPeople(people);

    const auto company = current.clients.constFind(m_clientID);
    // An unknown ID leaves name and date empty, and title falls back to "Cliente".
    const bool known = company != current.clients.cend();
    const QString name = known ? company->name : QString();
    const QString since = known ? u"Cliente dal "_s + DateLabels::longDateLabel(company->createdAt) : QString();
    // Without this test every refresh would make the bindings read the same card again.
    if (known == m_known && name == m_name && since == m_since)
        return;
    m_known = known;
    m_name = name;
    m_since = since;
    Q_EMIT changed();
}
