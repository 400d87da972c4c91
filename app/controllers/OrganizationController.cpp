/*
 * Derives the organisation's name, presence, staff list and first conversation from the chat
 * state. Each refresh recomputes them all and signals only when a value differs.
 */
#include "controllers/OrganizationController.h"

#include "state/ChatState.h"
#include "text/ChatSubtitle.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

OrganizationController::OrganizationController(QObject *parent)
    : StateController(parent)
{
}

QString OrganizationController::title() const
{
    return m_organization.isEmpty() ? u"Quillo"_s : m_organization;
}

void OrganizationController::refresh()
{
    const ChatState &current = state();
    QList<PersonListModel::Person> staff;
    for (const User &member : current.staffUsers())
        staff.append({member, current.online.contains(member.id), std::nullopt});
    // The staff list goes to its own model before the comparison below, since a change in it alone
    // does not emit changed().
    m_staff.setPeople(staff);

    QString first;
    if (!current.conversations.isEmpty()) {
        // The minimum under the ordering is the conversation a full sort would put first, found in
        // one pass.
        const auto newest = std::min_element(current.conversations.cbegin(), current.conversations.cend(),
                                              &ChatState::conversationPrecedes);
        first = newest->id;
    }
    const QString presence = staffPresence(current);
    if (m_organization == current.organization && m_staffOnline == current.isStaffOnline() && m_presence == presence
        && m_firstConversationID == first)
        return;
    m_organization = current.organization;
    m_staffOnline = current.isStaffOnline();
    m_presence = presence;
    m_firstConversationID = first;
    Q_EMIT changed();
}
