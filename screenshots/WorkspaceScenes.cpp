// The signed-in screens of the demonstration: the staff workspace with its inspectors,
// with nothing chosen, at its narrowest and with its primary menu open, the sidebar
// searched and filtered, the group editor, the leave question, a failed save of the
// notes, the invitation sheet, a conversation with no messages, and the client's
// workspace and home, also empty and with a long message in its column.

#include "OrganizationFixture.h"
#include "QuickFinder.h"
#include "QuilloApp.h"
#include "SceneSessions.h"
#include "Screenshots.h"
#include "controllers/ClientController.h"
#include "controllers/ConversationListModel.h"
#include "controllers/GroupEditorController.h"
#include "controllers/InviteController.h"
#include "controllers/NotesController.h"
#include "model/AppModel.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"

#include <QCoro/QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<> startDemo(AppModel *model, Role role)
{
    try {
        co_await model->startDemo(role);
    } catch (...) {
    }
}

QCoro::Task<> leave(ChatSession *session, QString conversationID)
{
    try {
        co_await session->leaveGroup(conversationID);
    } catch (...) {
    }
}

// The demonstration of `role` in a window of 1180 × 760, with the conversation titled
// `title` chosen.
class DemoWindow
{
public:
    DemoWindow(Screenshots &camera, Role role, const QString &title)
        : m_camera(camera)
        , m_app({SceneSessions::unreachable, false})
    {
        if (!m_app.start()) {
            camera.fail(u"the program did not start"_s);
            return;
        }
        startDemo(model(), role);
        // The demonstration client belongs to two conversations: the workspace, too.
        m_ready = Screenshots::waitUntil([&] { return model()->screen() == AppModel::Screen::Workspace && window(); });
        if (!m_ready) {
            camera.fail(u"the workspace never appeared"_s);
            return;
        }
        window()->resize(1180, 760);
        select(title);
    }

    bool ready() const { return m_ready; }
    AppModel *model() const { return m_app.model(); }
    QQuickWindow *window() const { return m_app.windows()->mainWindow(); }
    const ChatState &state() const { return model()->session()->state(); }

    QString conversationTitled(const QString &title) const
    {
        for (const Conversation &conversation : state().conversations) {
            if (conversation.title == title)
                return conversation.id;
        }
        return {};
    }
    void select(const QString &title)
    {
        model()->setSelectedConversationID(conversationTitled(title));
        settle();
    }
    // A controller of the screen: under the window, or under an item made by a view.
    template<typename T>
    T *find() const
    {
        return find<T>(window()->contentItem());
    }
    // A shown item, wherever the views made it.
    QQuickItem *item(const QString &objectName) const
    {
        return QuickFinder::byObjectName(window()->contentItem(), objectName);
    }
    // Clicks the shown button `objectName`; fails the scene when there is none.
    bool press(const QString &objectName) const
    {
        QQuickItem *button = item(objectName);
        if (!button) {
            m_camera.fail(u"no "_s + objectName);
            return false;
        }
        QMetaObject::invokeMethod(button, "clicked");
        return true;
    }
    static void settle() { Screenshots::waitUntil([] { return false; }, 300); }
    void take(const QString &name)
    {
        settle();
        m_camera.take(window(), name);
    }

private:
    template<typename T>
    static T *find(QQuickItem *item)
    {
        if (T *found = item->findChild<T *>())
            return found;
        for (QQuickItem *child : item->childItems()) {
            if (T *found = find<T>(child))
                return found;
        }
        return nullptr;
    }

    Screenshots &m_camera;
    QuilloApp m_app;
    bool m_ready = false;
};

// The staff's workspace on one conversation, as it first shows.
void staffOn(Screenshots &camera, const QString &title, const QString &name)
{
    DemoWindow demo(camera, Role::Staff, title);
    if (demo.ready())
        demo.take(name);
}

// Also the README's pictures: scripts/screenshots copies them into docs/.
void clientInspector(Screenshots &camera)
{
    staffOn(camera, u"Edilizia Rinaldi S.r.l."_s, u"workspace-client"_s);
}

// Nothing chosen yet: the placeholder in place of the chat.
void noSelection(Screenshots &camera)
{
    staffOn(camera, QString(), u"workspace-no-selection"_s);
}

// The staff's workspace on one conversation, with one of its buttons pressed.
void staffPressing(Screenshots &camera, const QString &title, const QString &objectName, const QString &name)
{
    DemoWindow demo(camera, Role::Staff, title);
    if (demo.ready() && demo.press(objectName))
        demo.take(name);
}

// The question before leaving a group.
void leaveGroup(Screenshots &camera)
{
    staffPressing(camera, u"Cantiere via Roma"_s, u"leaveGroup"_s, u"group-leave-dialog"_s);
}

// Notes typed while the connection is down: the save fails and says so.
void notesError(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Staff, u"Edilizia Rinaldi S.r.l."_s);
    if (!demo.ready())
        return;
    auto *notes = demo.find<NotesController>();
    if (!notes)
        return camera.fail(u"no client inspector"_s);
    demo.model()->session()->stop();
    notes->setSaveDelay(std::chrono::milliseconds(0));
    notes->setNotes(notes->notes() + u"\nRichiamare lunedì."_s);
    if (!Screenshots::waitUntil([&] { return !notes->saveError().isEmpty(); }))
        return camera.fail(u"the save never failed"_s);
    demo.take(u"workspace-notes-error"_s);
}

// The window's primary menu, open over the workspace.
void primaryMenu(Screenshots &camera)
{
    staffPressing(camera, u"Edilizia Rinaldi S.r.l."_s, u"primaryMenu"_s, u"workspace-menu"_s);
}

void groupInspector(Screenshots &camera)
{
    staffOn(camera, u"Cantiere via Roma"_s, u"workspace-group"_s);
}

// The window at its narrowest: the inspector steps aside, and its toggle lays it over
// the chat.
void narrowWindow(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Staff, u"Edilizia Rinaldi S.r.l."_s);
    if (!demo.ready())
        return;
    demo.window()->resize(demo.window()->minimumWidth(), 760);
    demo.take(u"workspace-narrow"_s);
    if (demo.press(u"inspectorToggle"_s))
        demo.take(u"workspace-narrow-details"_s);
}

void sidebarSearched(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Staff, u"Studio Conti"_s);
    if (!demo.ready())
        return;
    QQuickItem *search = demo.item(u"sidebarSearch"_s);
    auto *list = demo.find<ConversationListModel>();
    if (!search || !list)
        return camera.fail(u"no sidebar"_s);
    search->setProperty("text", u"rinaldi"_s);
    demo.take(u"sidebar-searched"_s);

    search->setProperty("text", QString());
    list->setFilter(ConversationListModel::Unread);
    demo.take(u"sidebar-unread"_s);

    for (const Conversation &conversation : demo.state().conversations)
        demo.model()->session()->markRead(conversation.id);
    demo.take(u"sidebar-all-read"_s);

    search->setProperty("text", u"fattura"_s);
    demo.take(u"sidebar-no-results"_s);
}

void groupEditor(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Staff, u"Studio Conti"_s);
    if (!demo.ready())
        return;
    demo.model()->setNewGroupRequested(true);
    DemoWindow::settle();
    auto *editor = demo.find<GroupEditorController>();
    if (!editor)
        return camera.fail(u"no group editor"_s);
    editor->setName(u"Rinnovo uffici"_s);
    for (const User &user : demo.state().users) {
        if (user.name == u"Marco Bellini"_s || user.name == u"Sara Conti"_s)
            editor->toggle(user.id);
    }
    demo.take(u"group-editor"_s);
}

void inviteSheet(Screenshots &camera)
{
    // From the inspector of a company nobody of which has an account yet.
    DemoWindow demo(camera, Role::Staff, u"Officina Marchetti"_s);
    if (!demo.ready())
        return;
    auto *client = demo.find<ClientController>();
    if (!client)
        return camera.fail(u"no client inspector"_s);
    client->invite();
    DemoWindow::settle();
    auto *invites = demo.find<InviteController>();
    if (!invites)
        return camera.fail(u"no invitation sheet"_s);
    invites->setName(u"Davide Marchetti"_s);
    invites->setEmail(u"davide@officinamarchetti.example"_s);
    demo.take(u"invite-form"_s);

    invites->create();
    if (!Screenshots::waitUntil([&] { return invites->hasInvite(); }))
        return camera.fail(u"no invitation was made"_s);
    demo.take(u"invite-result"_s);
}

// A company's conversation nobody has written in yet.
void emptyChat(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Staff, u"Officina Marchetti"_s);
    if (demo.ready())
        demo.take(u"chat-empty"_s);
}

void clientScreens(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Client, u"Edilizia Rinaldi S.r.l."_s);
    if (!demo.ready())
        return;
    demo.take(u"client-workspace"_s);

    leave(demo.model()->session(), demo.conversationTitled(u"Cantiere via Roma"_s));
    if (!Screenshots::waitUntil([&] { return demo.model()->screen() == AppModel::Screen::ClientHome; }))
        return camera.fail(u"the client home never appeared"_s);
    demo.take(u"client-home"_s);

    if (demo.press(u"accountMenu"_s))
        demo.take(u"client-home-menu"_s);
}

// The client home of a wide window: a long message, and the composer under it, keep to
// the conversation's column.
void clientHomeLong(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Client, u"Edilizia Rinaldi S.r.l."_s);
    if (!demo.ready())
        return;
    leave(demo.model()->session(), demo.conversationTitled(u"Cantiere via Roma"_s));
    if (!Screenshots::waitUntil([&] { return demo.model()->screen() == AppModel::Screen::ClientHome; }))
        return camera.fail(u"the client home never appeared"_s);
    const QString conversationID = demo.conversationTitled(u"Edilizia Rinaldi S.r.l."_s);
    const QString text = u"Buongiorno, vi aggiorno sul cantiere di via Roma: il sopralluogo di giovedì è confermato "
                         "per le nove, e in quell'occasione vorremmo vedere anche il preventivo aggiornato con le "
                         "finestre del primo piano. Se potete, portate le planimetrie stampate in formato A3: in "
                         "cantiere non abbiamo una stampante, e il geometra preferisce segnare le misure a mano."_s;
    demo.model()->session()->sendMessage(text, conversationID, std::nullopt);
    if (!Screenshots::waitUntil([&] {
            const QList<ChatMessage> messages = demo.state().messagesIn(conversationID);
            return !messages.isEmpty() && messages.constLast().text == text;
        }))
        return camera.fail(u"the message never showed"_s);
    demo.take(u"client-home-long"_s);
}

// A client whose account belongs to no conversation yet.
void clientHomeEmpty(Screenshots &camera)
{
    ChatState saved = OrganizationFixture::organization(Role::Client);
    saved.conversations.clear();
    const auto factory = [saved](const ClientInfo &clientInfo) {
        return SceneSessions::restoredOffline(clientInfo, saved);
    };
    QuilloApp app({factory, false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    if (!Screenshots::waitUntil([&] { return app.model()->screen() == AppModel::Screen::ClientHome; }))
        return camera.fail(u"the client home never appeared"_s);
    QQuickWindow *window = app.windows()->mainWindow();
    window->resize(1180, 760);
    DemoWindow::settle();
    camera.take(window, u"client-home-empty"_s);
}

const int registered = Screenshots::add(u"workspace-client"_s, clientInspector)
                       + Screenshots::add(u"workspace-group"_s, groupInspector)
                       + Screenshots::add(u"workspace-menu"_s, primaryMenu)
                       + Screenshots::add(u"workspace-narrow"_s, narrowWindow)
                       + Screenshots::add(u"sidebar"_s, sidebarSearched)
                       + Screenshots::add(u"group-editor"_s, groupEditor)
                       + Screenshots::add(u"invite"_s, inviteSheet)
                       + Screenshots::add(u"chat-empty"_s, emptyChat)
                       + Screenshots::add(u"client"_s, clientScreens)
                       + Screenshots::add(u"client-home-empty"_s, clientHomeEmpty)
                       + Screenshots::add(u"client-home-long"_s, clientHomeLong)
                       + Screenshots::add(u"workspace-no-selection"_s, noSelection)
                       + Screenshots::add(u"group-leave-dialog"_s, leaveGroup)
                       + Screenshots::add(u"workspace-notes-error"_s, notesError);

} // namespace
