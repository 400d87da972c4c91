/*
 * Derives the detail column from the chat state and the model's selection. A switch of model and a
 * new selection both lead to refresh(), which works out the values in locals, compares them with
 * the members and emits changed() once if something differs. The getters read what the last
 * refresh stored.
 */
#include "controllers/WorkspaceController.h"

#include "model/AppModel.h"
#include "state/ChatState.h"
#include "text/ChatSubtitle.h"

using namespace Qt::Literals::StringLiterals;

WorkspaceController::WorkspaceController(QObject *parent)
    : StateController(parent)
{
}

void WorkspaceController::modelSwitched()
{
    // The selection belongs to the model, so its changes need a connection of their own.
    if (AppModel *current = model())
        connect(current, &AppModel::selectedConversationIDChanged, this, &WorkspaceController::refresh);
    refresh();
}

QString WorkspaceController::windowTitle() const
{
    return hasConversation() ? m_title : u"Quillo"_s;
}

QString WorkspaceController::inspectorHelp() const
{
    return m_isGroup ? u"Mostra o nascondi i membri del gruppo"_s : u"Mostra o nascondi la scheda del cliente"_s;
}

void WorkspaceController::refresh()
{
    const ChatState &current = state();
    const QString selected = model() ? model()->selectedConversationID() : QString();
    const auto found = current.conversations.constFind(selected);
    // A selected conversation that the state does not hold counts as none: the texts stay empty
    // and the inspector stays NoInspector.
    const bool shown = !selected.isEmpty() && found != current.conversations.cend();

    QString conversationID, title, subtitle, clientID;
    bool isGroup = false;
    Inspector inspector = NoInspector;
    if (shown) {
        conversationID = found->id;
        title = found->title;
        subtitle = chatSubtitle(*found, current);
        isGroup = found->isGroup();
        const bool staff = current.me && current.me->role == Role::Staff;
        if (isGroup) {
            // A group comes first: staff in a group get this inspector and an empty clientID, even
            // if the group has a client.
            inspector = GroupInspector;
        } else if (staff && found->clientID) {
            inspector = ClientInspector;
            clientID = *found->clientID;
        } else {
            inspector = OrganizationInspector;
        }
    }
    if (conversationID == m_conversationID && title == m_title && subtitle == m_subtitle && isGroup == m_isGroup
        && clientID == m_clientID && inspector == m_inspector)
        return;
    m_conversationID = conversationID;
    m_title = title;
    m_subtitle = subtitle;
    m_isGroup = isGroup;
    m_clientID = clientID;
    m_inspector = inspector;
    Q_EMIT changed();
}
