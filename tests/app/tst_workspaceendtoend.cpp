// The program's workspace end to end, in its demonstrations, with real mouse and key
// events on the main window: staff filter, search, open a client, write a note, create
// a group and an invitation and copy its message; then a client who leaves the group
// and lands on the client home.

#include "QuilloApp.h"
#include "WindowDriver.h"
#include "controllers/ConversationListModel.h"
#include "model/AppModel.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<> startDemo(AppModel *model, Role role, bool *done)
{
    co_await model->startDemo(role);
    *done = true;
}

QString conversationTitled(const ChatState &state, const QString &title)
{
    for (const Conversation &conversation : state.conversations) {
        if (conversation.title == title)
            return conversation.id;
    }
    return {};
}

} // namespace

class TestWorkspaceEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void staffThenClient();

private:
    bool demo(Role role);
    const ChatState &state() const { return m_app->model()->session()->state(); }
    int listed() const { return m_list ? m_list->rowCount() : -1; }

    std::unique_ptr<QuilloApp> m_app;
    QPointer<ConversationListModel> m_list;
};

void TestWorkspaceEndToEnd::initTestCase()
{
    QAccessible::setActive(true);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    m_app = std::make_unique<QuilloApp>(QuilloApp::Options{{}, false});
    QVERIFY(m_app->start());
}

bool TestWorkspaceEndToEnd::demo(Role role)
{
    bool done = false;
    startDemo(m_app->model(), role, &done);
    if (!QTest::qWaitFor([&] { return done && m_app->model()->screen() == AppModel::Screen::Workspace; }))
        return false;
    QQuickWindow *window = m_app->windows()->mainWindow();
    window->resize(1180, 760);
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->requestActivate();
    m_list = window->findChild<ConversationListModel *>();
    return QTest::qWaitForWindowActive(window) && m_list;
}

void TestWorkspaceEndToEnd::staffThenClient()
{
    QVERIFY(demo(Role::Staff));
    AppModel &model = *m_app->model();
    WindowDriver ui(m_app->windows()->mainWindow());
    const int everything = listed();
    QCOMPARE(everything, int(state().conversations.size()));

    // Filter: only what is unread, then everything again.
    QVERIFY(ui.click(ui.withText(u"Da leggere"_s)));
    QTRY_COMPARE(listed(), 2);
    QVERIFY(ui.click(ui.withText(u"Tutte"_s)));
    QTRY_COMPARE(listed(), everything);

    // Search: the company by its name and the group by its member, case ignored.
    QVERIFY(ui.click(ui.named(u"sidebarSearch"_s)));
    ui.type(u"RINALDI"_s);
    QTRY_COMPARE(listed(), 2);
    QVERIFY(ui.waitFor([&] { return ui.withText(u"Cantiere via Roma"_s); }));
    ui.press(Qt::Key_Escape);
    QTRY_COMPARE(listed(), everything);

    // Open a client: its chat, its title on the window, its inspector.
    QVERIFY(ui.click(ui.withText(u"Edilizia Rinaldi S.r.l."_s)));
    const QString rinaldi = conversationTitled(state(), u"Edilizia Rinaldi S.r.l."_s);
    QTRY_COMPARE(model.selectedConversationID(), rinaldi);
    QTRY_COMPARE(ui.window()->title(), u"Edilizia Rinaldi S.r.l."_s);
    QVERIFY(ui.waitFor([&] { return ui.withText(u"Note interne"_s); }));

    // Write a note: it reaches the session once typing stops.
    QQuickItem *notes = ui.named(u"notesEditor"_s);
    QVERIFY(ui.click(notes));
    ui.press(Qt::Key_End, Qt::ControlModifier);
    ui.type(u" Portare i campioni."_s);
    const QString clientID = *state().conversations.value(rinaldi).clientID;
    QTRY_VERIFY_WITH_TIMEOUT(state().clients.value(clientID).notes.value_or(QString()).endsWith(u"Portare i campioni."_s),
                             10000);

    // Create a group from the menu's shortcut: it becomes the selection.
    ui.press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(ui.waitFor([&] { return ui.named(u"groupEditorName"_s); }));
    ui.type(u"Sopralluogo giovedì"_s);
    const WindowDriver editor = ui.sheets();
    QVERIFY(editor.click(editor.withText(u"Marco Bellini"_s)));
    QVERIFY(editor.click(editor.withText(u"Paolo Rinaldi"_s)));
    QVERIFY(editor.withText(u"2 persone scelte"_s));
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(!conversationTitled(state(), u"Sopralluogo giovedì"_s).isEmpty());
    QTRY_COMPARE(model.selectedConversationID(), conversationTitled(state(), u"Sopralluogo giovedì"_s));
    QTRY_COMPARE(ui.window()->title(), u"Sopralluogo giovedì"_s);
    QTRY_VERIFY(!ui.named(u"groupEditorName"_s));

    // Create an invitation from the menu's shortcut and copy its message.
    ui.press(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(ui.waitFor([&] { return ui.named(u"inviteCompanyName"_s); }));
    ui.type(u"Officina Test"_s);
    QVERIFY(ui.click(ui.named(u"inviteName"_s)));
    ui.type(u"Davide Marchetti"_s);
    QVERIFY(ui.click(ui.named(u"inviteEmail"_s)));
    ui.type(u"davide@officinatest.example"_s);
    ui.press(Qt::Key_Return);
    QQuickItem *code = ui.waitFor([&] { return ui.named(u"inviteCode"_s); });
    QVERIFY(code);
    QQuickItem *copy = ui.named(u"inviteCopy"_s);
    QCOMPARE(copy->property("text").toString(), u"Copia il messaggio"_s);
    QVERIFY(ui.click(copy));
    QCOMPARE(copy->property("text").toString(), u"Copiato"_s);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied.startsWith(u"Ciao Davide, ti abbiamo attivato Quillo, la chat diretta con Orvel."_s));
    QVERIFY(copied.contains(u"3. Scrivi il codice "_s + code->property("text").toString()));
    QVERIFY(copied.contains(u"2. Scegli «Ho un invito»."_s));
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(!model.isInviteSheetPresented());

    // The client of company A: two conversations, so the workspace. Leaving the group
    // leaves one: the client home.
    QVERIFY(demo(Role::Client));
    WindowDriver client(m_app->windows()->mainWindow());
    QCOMPARE(listed(), 2);
    QVERIFY(!client.labelled(u"Invita cliente"_s));
    QVERIFY(client.click(client.withText(u"Cantiere via Roma"_s)));
    QTRY_COMPARE(model.selectedConversationID(), conversationTitled(state(), u"Cantiere via Roma"_s));
    QVERIFY(client.waitFor([&] { return client.withText(u"Esci dal gruppo"_s); }));
    QVERIFY(!client.named(u"inspectorTitleField"_s));
    QVERIFY(client.click(client.withText(u"Esci dal gruppo"_s)));
    QVERIFY(client.waitFor([&] { return client.sheets().withText(u"Esci"_s); }));
    QVERIFY(client.click(client.sheets().withText(u"Esci"_s)));
    QTRY_COMPARE(model.screen(), AppModel::Screen::ClientHome);
    QTRY_COMPARE(client.window()->title(), u"Orvel"_s);
    QVERIFY(client.waitFor([&] { return client.labelled(u"Account"_s); }));
}

QTEST_MAIN(TestWorkspaceEndToEnd)
#include "tst_workspaceendtoend.moc"
