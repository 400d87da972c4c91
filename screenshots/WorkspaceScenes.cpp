// The signed-in screens of the demonstration: the staff workspace with its inspectors,
// the sidebar searched and filtered, the group editor, the invitation sheet, and the
// client's workspace and home.

#include "QuilloApp.h"
#include "Screenshots.h"
#include "UnreachableSession.h"
#include "controllers/ConversationListModel.h"
#include "controllers/GroupEditorController.h"
#include "controllers/InviteController.h"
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

QString conversationTitled(const ChatState &state, const QString &title)
{
    for (const Conversation &conversation : state.conversations) {
        if (conversation.title == title)
            return conversation.id;
    }
    return {};
}

template<typename T>
T *findInWindow(QQuickWindow *window)
{
    const QList<T *> found = window->findChildren<T *>();
    return found.isEmpty() ? nullptr : found.first();
}

QQuickItem *itemNamed(QQuickWindow *window, const QString &name)
{
    return window->findChild<QQuickItem *>(name);
}

// The demonstration of `role` in a window of 1180 × 760, with the conversation titled
// `title` selected when there is one.
class DemoWindow
{
public:
    DemoWindow(Screenshots &camera, Role role)
        : m_camera(camera)
        , m_app({unreachableSession, false})
    {
        if (!m_app.start()) {
            camera.fail(u"the program did not start"_s);
            return;
        }
        startDemo(model(), role);
        // The demonstration client belongs to two conversations: the workspace, too.
        m_ready = Screenshots::waitUntil([&] { return model()->screen() == AppModel::Screen::Workspace && window(); });
        if (m_ready)
            window()->resize(1180, 760);
        else
            camera.fail(u"the workspace never appeared"_s);
    }

    bool ready() const { return m_ready; }
    AppModel *model() const { return m_app.model(); }
    QQuickWindow *window() const { return m_app.windows()->mainWindow(); }
    const ChatState &state() const { return model()->session()->state(); }

    void select(const QString &title)
    {
        model()->setSelectedConversationID(conversationTitled(state(), title));
        settle();
    }
    static void settle() { Screenshots::waitUntil([] { return false; }, 300); }
    void take(const QString &name) { m_camera.take(window(), name); }

private:
    Screenshots &m_camera;
    QuilloApp m_app;
    bool m_ready = false;
};

void clientInspector(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Staff);
    if (!demo.ready())
        return;
    demo.select(u"Edilizia Rinaldi S.r.l."_s);
    demo.take(u"workspace-client"_s);
}

void groupInspector(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Staff);
    if (!demo.ready())
        return;
    demo.select(u"Cantiere via Roma"_s);
    demo.take(u"workspace-group"_s);
}

void sidebarSearched(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Staff);
    if (!demo.ready())
        return;
    demo.select(u"Studio Conti"_s);
    QQuickItem *search = itemNamed(demo.window(), u"sidebarSearch"_s);
    if (!search)
        return camera.fail(u"no search field"_s);
    search->setProperty("text", u"rinaldi"_s);
    DemoWindow::settle();
    demo.take(u"sidebar-searched"_s);

    search->setProperty("text", QString());
    if (auto *list = findInWindow<ConversationListModel>(demo.window()))
        list->setFilter(ConversationListModel::Unread);
    DemoWindow::settle();
    demo.take(u"sidebar-unread"_s);

    demo.model()->markVisibleConversationRead();
    for (const Conversation &conversation : demo.state().conversations)
        demo.model()->session()->markRead(conversation.id);
    DemoWindow::settle();
    demo.take(u"sidebar-all-read"_s);
}

void groupEditor(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Staff);
    if (!demo.ready())
        return;
    demo.select(u"Studio Conti"_s);
    demo.model()->setNewGroupRequested(true);
    DemoWindow::settle();
    QQuickItem *name = itemNamed(demo.window(), u"groupEditorName"_s);
    if (!name)
        return camera.fail(u"no group editor"_s);
    name->setProperty("text", u"Rinnovo uffici"_s);
    QMetaObject::invokeMethod(name, "textEdited");
    auto *editor = findInWindow<GroupEditorController>(demo.window());
    if (!editor)
        return camera.fail(u"no group editor"_s);
    for (const User &user : demo.state().users) {
        if (user.name == u"Marco Bellini"_s || user.name == u"Sara Conti"_s)
            editor->toggle(user.id);
    }
    DemoWindow::settle();
    demo.take(u"group-editor"_s);
}

void inviteSheet(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Staff);
    if (!demo.ready())
        return;
    demo.select(u"Officina Marchetti"_s);
    demo.model()->presentInvite({});
    DemoWindow::settle();
    auto *invites = findInWindow<InviteController>(demo.window());
    if (!invites)
        return camera.fail(u"no invitation sheet"_s);
    invites->setCompanyName(u"Officina Marchetti"_s);
    invites->setName(u"Davide Marchetti"_s);
    invites->setEmail(u"davide@officinamarchetti.example"_s);
    DemoWindow::settle();
    demo.take(u"invite-form"_s);

    invites->create();
    if (!Screenshots::waitUntil([&] { return invites->hasInvite(); }))
        return camera.fail(u"no invitation was made"_s);
    DemoWindow::settle();
    demo.take(u"invite-result"_s);
}

void clientScreens(Screenshots &camera)
{
    DemoWindow demo(camera, Role::Client);
    if (!demo.ready())
        return;
    demo.select(u"Edilizia Rinaldi S.r.l."_s);
    demo.take(u"client-workspace"_s);

    const QString group = conversationTitled(demo.state(), u"Cantiere via Roma"_s);
    [](ChatSession *session, QString conversationID) -> QCoro::Task<> {
        try {
            co_await session->leaveGroup(conversationID);
        } catch (...) {
        }
    }(demo.model()->session(), group);
    if (!Screenshots::waitUntil([&] { return demo.model()->screen() == AppModel::Screen::ClientHome; }))
        return camera.fail(u"the client home never appeared"_s);
    DemoWindow::settle();
    demo.take(u"client-home"_s);
}

const int registered = Screenshots::add(u"workspace-client"_s, clientInspector)
                       + Screenshots::add(u"workspace-group"_s, groupInspector)
                       + Screenshots::add(u"sidebar"_s, sidebarSearched)
                       + Screenshots::add(u"group-editor"_s, groupEditor)
                       + Screenshots::add(u"invite"_s, inviteSheet)
                       + Screenshots::add(u"client"_s, clientScreens);

} // namespace
