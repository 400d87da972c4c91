// The program's workspace end to end, in its demonstrations, with real mouse and key
// events on the main window: staff filter, search, open a client, write a note, create
// a group and an invitation and copy its message; then a client who leaves the group
// and lands on the client home.

#include "ProgramFixture.h"
#include "QuilloApp.h"
#include "WindowDriver.h"
#include "controllers/ConversationListModel.h"
#include "model/AppModel.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<> startDemo(AppModel *model, Role role, bool *done)
{
    co_await model->startDemo(role);
    *done = true;
}

// Every node of the accessible tree under `node` as AT-SPI walks it, leaving out the
// chat screen, which has its own tests.
void walk(QAccessibleInterface *node, QList<QAccessibleInterface *> &nodes)
{
    if (!node || node->state().invisible)
        return;
    if (auto *item = qobject_cast<QQuickItem *>(node->object()); item && item->objectName() == u"chatBody"_s)
        return;
    nodes.append(node);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), nodes);
}

QAccessibleInterface *named(QAccessibleInterface *root, const QString &name, QAccessible::Role role)
{
    // Rows of a list the last change replaced go once the window has laid it out.
    if (auto *window = qobject_cast<QQuickWindow *>(root->object())) {
        QQuickTest::qWaitForPolish(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QList<QAccessibleInterface *> nodes;
    walk(root, nodes);
    for (QAccessibleInterface *node : std::as_const(nodes)) {
        if (node->role() == role && node->text(QAccessible::Name) == name)
            return node;
    }
    return nullptr;
}

// The focus is on the item of that name or inside it.
bool focusIn(QQuickWindow *window, const QString &objectName)
{
    for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem()) {
        if (item->objectName() == objectName)
            return true;
    }
    return false;
}

void press(QAccessibleInterface *node)
{
    QVERIFY(node);
    QVERIFY(node->actionInterface());
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

using ProgramFixture::conversationTitled;

class TestWorkspaceEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void staffThenClient();
    void sidebarWithTheKeyboard();
    void arrowsReadOnlyWhereTheyRest();
    void titleAfterSigningOut();
    void openFromTheUnreadFilter();
    void throughAssistiveTechnology();
    void primaryMenu_data();
    void primaryMenu();
    void narrowWindow_data();
    void narrowWindow();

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
    // Nothing chosen yet: the placeholder has the detail column to itself, under no
    // empty bar.
    QVERIFY(ui.waitFor([&] { return ui.withText(u"Scegli una conversazione"_s); }));
    QVERIFY(!ui.named(u"detailHeader"_s));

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
    QVERIFY(ui.named(u"detailHeader"_s));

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
    // The keyboard follows onto the result, not left in the form that went away, on the
    // default button, and shows where it is: the form was sent with Return.
    QQuickItem *done = ui.withText(u"Fine"_s);
    QTRY_VERIFY(done->hasActiveFocus());
    QVERIFY(done->property("visualFocus").toBool());
    QVERIFY(ui.click(copy));
    QCOMPARE(copy->property("text").toString(), u"Copiato"_s);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied.startsWith(u"Ciao Davide, ti abbiamo attivato Quillo, la chat diretta con Orvel."_s));
    QVERIFY(copied.contains(u"3. Scrivi il codice "_s + code->property("text").toString()));
    QVERIFY(copied.contains(u"2. Scegli «Ho un invito»."_s));
    // The click on the copy left the keyboard on "Fine", which Return presses.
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

    // Signed out from the account menu: the sign-in screen is titled "Quillo".
    QVERIFY(client.click(client.labelled(u"Account"_s)));
    QVERIFY(client.waitFor([&] { return client.sheets().withText(u"Esci dall'account"_s); }));
    QVERIFY(client.click(client.sheets().withText(u"Esci dall'account"_s)));
    QTRY_COMPARE(model.screen(), AppModel::Screen::SignIn);
    QTRY_COMPARE(client.window()->title(), u"Quillo"_s);
}

void TestWorkspaceEndToEnd::sidebarWithTheKeyboard()
{
    QVERIFY(demo(Role::Staff));
    AppModel &model = *m_app->model();
    QQuickWindow *window = m_app->windows()->mainWindow();
    WindowDriver ui(window);
    const auto focused = [&](const QString &objectName) { return focusIn(window, objectName); };

    // The workspace opens with the keyboard in the search: typing finds a conversation.
    const int everything = listed();
    QTRY_VERIFY(focused(u"sidebarSearch"_s));
    ui.type(u"rinaldi"_s);
    QTRY_COMPARE(listed(), 2);
    ui.press(Qt::Key_A, Qt::ControlModifier);
    ui.press(Qt::Key_Backspace);
    QTRY_COMPARE(listed(), everything);

    // Ctrl+K from anywhere; Down from the search goes into the list, on its first row
    // when the chosen conversation is not listed.
    QVERIFY(ui.click(ui.withText(u"Studio Conti"_s)));
    QVERIFY(ui.waitFor([&] { return ui.named(u"composerField"_s); }));
    ui.press(Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(focused(u"sidebarSearch"_s));
    ui.type(u"rinaldi"_s);
    QTRY_COMPARE(listed(), 2);
    ui.press(Qt::Key_Down);
    QTRY_VERIFY(focused(u"conversationList"_s));
    QTRY_COMPARE(model.selectedConversationID(), m_list->keyAt(0));

    // Down and Up move the selection, each opening its conversation once they rest, and
    // the focus stays in the list; past the last row nothing moves.
    for (const auto &[key, row] : {std::pair(Qt::Key_Down, 1), std::pair(Qt::Key_Down, 1), std::pair(Qt::Key_Up, 0)}) {
        ui.press(key);
        QTRY_COMPARE(model.selectedConversationID(), m_list->keyAt(row));
        QTRY_COMPARE(window->title(), state().conversations.value(m_list->keyAt(row)).title);
        QVERIFY(ui.waitFor([&] { return ui.named(u"composerField"_s); }));
        QVERIFY(focused(u"conversationList"_s));
    }
    // Return: on to the message field of the conversation chosen.
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(focused(u"composerField"_s));
    QCOMPARE(model.selectedConversationID(), m_list->keyAt(0));

    // Back in the list on the chosen row; Up from the first row goes to the search.
    ui.press(Qt::Key_K, Qt::ControlModifier);
    ui.press(Qt::Key_Down);
    QTRY_VERIFY(focused(u"conversationList"_s));
    QCOMPARE(model.selectedConversationID(), m_list->keyAt(0));
    ui.press(Qt::Key_Up);
    QTRY_VERIFY(focused(u"sidebarSearch"_s));
    QCOMPARE(model.selectedConversationID(), m_list->keyAt(0));
}

// A look down the sidebar with the arrows reads nothing: the conversations passed over
// keep their unread messages, here and on the server; the one the arrows rest on opens,
// with its unread divider, and only it counts as read. Return opens at once.
void TestWorkspaceEndToEnd::arrowsReadOnlyWhereTheyRest()
{
    QVERIFY(demo(Role::Staff));
    AppModel &model = *m_app->model();
    QQuickWindow *window = m_app->windows()->mainWindow();
    WindowDriver ui(window);
    const auto unread = [&](const QString &conversationID) { return state().unreadCount(conversationID); };
    // No search or filter left from before.
    QVERIFY(ui.click(ui.withText(u"Tutte"_s)));
    ui.press(Qt::Key_K, Qt::ControlModifier);
    ui.press(Qt::Key_A, Qt::ControlModifier);
    ui.press(Qt::Key_Backspace);
    QTRY_COMPARE(listed(), int(state().conversations.size()));
    QVERIFY(listed() >= 6);
    QVERIFY(model.selectedConversationID().isEmpty());
    QStringList rows;
    QList<qint64> unreadBefore;
    for (int row = 0; row < 6; ++row) {
        rows.append(m_list->keyAt(row));
        unreadBefore.append(unread(rows.last()));
    }
    const QString rinaldi = conversationTitled(state(), u"Edilizia Rinaldi S.r.l."_s);
    const int rinaldiRow = int(rows.indexOf(rinaldi));
    QVERIFY(rinaldiRow >= 0 && rinaldiRow < 5);
    QVERIFY(unreadBefore.at(rinaldiRow) >= 2);
    QVERIFY(std::count_if(unreadBefore.cbegin(), unreadBefore.cend() - 1, [](qint64 count) { return count > 0; }) >= 2);

    // Every place the keyboard goes, as a screen reader hears it move.
    QStringList focused;
    const QMetaObject::Connection heard = connect(window, &QQuickWindow::activeFocusItemChanged, this, [&] {
        if (QQuickItem *item = window->activeFocusItem())
            focused.append(item->objectName());
    });
    const auto disconnectHeard = qScopeGuard([&] { disconnect(heard); });

    // Ctrl+K, Down, and Down five times, as a quick look down the list does.
    ui.press(Qt::Key_K, Qt::ControlModifier);
    ui.press(Qt::Key_Down);
    for (int step = 0; step < 5; ++step)
        ui.press(Qt::Key_Down);
    for (int row = 0; row < 5; ++row)
        QCOMPARE(unread(rows.at(row)), unreadBefore.at(row));
    QVERIFY(model.selectedConversationID().isEmpty());

    // At rest, the sixth opens, and the keyboard stays in the list.
    QTRY_COMPARE(model.selectedConversationID(), rows.at(5));
    QVERIFY(ui.waitFor([&] { return ui.named(u"composerField"_s); }));
    QTRY_VERIFY(focusIn(window, u"conversationList"_s));
    for (int row = 0; row < 5; ++row)
        QCOMPARE(unread(rows.at(row)), unreadBefore.at(row));
    QTRY_COMPARE(unread(rows.at(5)), 0);
    // The chat that opens behind the list leaves the keyboard where it is: a screen
    // reader would hear it go to the message field and back at every rest.
    QVERIFY2(!focused.contains(u"composerField"_s), qPrintable(focused.join(u", "_s)));

    // Back up to the client passed over: it opens with its unread divider, then is read.
    for (int row = 5; row > rinaldiRow; --row)
        ui.press(Qt::Key_Up);
    QTRY_COMPARE(model.selectedConversationID(), rinaldi);
    const QString divider = u"%1 messaggi non letti"_s.arg(unreadBefore.at(rinaldiRow));
    QVERIFY2(ui.waitFor([&] { return ui.withText(divider); }), qPrintable(divider));
    QTRY_COMPARE(unread(rinaldi), 0);
    for (int row = 0; row < rinaldiRow; ++row)
        QCOMPARE(unread(rows.at(row)), unreadBefore.at(row));

    // Return opens the row the arrows are on at once and goes on to its message field.
    ui.press(Qt::Key_Down);
    ui.press(Qt::Key_Return);
    QCOMPARE(model.selectedConversationID(), rows.at(rinaldiRow + 1));
    QTRY_VERIFY(focusIn(window, u"composerField"_s));
}

// The window is titled after the conversation shown, and "Quillo" again on the sign-in
// screen, whichever way the user signed out.
void TestWorkspaceEndToEnd::titleAfterSigningOut()
{
    QVERIFY(demo(Role::Staff));
    AppModel &model = *m_app->model();
    QQuickWindow *window = m_app->windows()->mainWindow();
    WindowDriver ui(window);
    QVERIFY(ui.click(ui.withText(u"Edilizia Rinaldi S.r.l."_s)));
    QTRY_COMPARE(window->title(), u"Edilizia Rinaldi S.r.l."_s);

    // Ctrl+, → Account → "Esci dall'account".
    ui.press(Qt::Key_Comma, Qt::ControlModifier);
    QPointer<QQuickWindow> settings;
    QVERIFY(QTest::qWaitFor([&] { return (settings = m_app->windows()->settingsWindow()) && settings->isVisible(); }));
    settings->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(settings));
    const WindowDriver preferences(settings);
    QTRY_COMPARE(preferences.focusedName(), u"Generali"_s);
    preferences.press(Qt::Key_Right);
    preferences.press(Qt::Key_Right);
    QVERIFY(preferences.waitFor([&] { return preferences.named(u"signOut"_s); }));
    // The window grows to the tab: the button is in reach once it has.
    QTRY_VERIFY(QuickFinder::centre(preferences.named(u"signOut"_s)).y() < settings->contentItem()->height());
    QVERIFY(preferences.click(preferences.named(u"signOut"_s)));
    QTRY_COMPARE(model.screen(), AppModel::Screen::SignIn);
    QTRY_COMPARE(window->title(), u"Quillo"_s);
    QTest::keyPress(settings, Qt::Key_Escape);
    QTRY_VERIFY(!settings || !settings->isVisible());
}

// Under "Da leggere", the conversation clicked opens and, read, leaves the list, its
// row with it: the click still ends as any other, with nothing complaining.
void TestWorkspaceEndToEnd::openFromTheUnreadFilter()
{
    QTest::failOnWarning(QRegularExpression(u"qrc:/"_s));
    QVERIFY(demo(Role::Staff));
    AppModel &model = *m_app->model();
    QQuickWindow *window = m_app->windows()->mainWindow();
    WindowDriver ui(window);
    // No search left from before.
    QVERIFY(ui.click(ui.named(u"sidebarSearch"_s)));
    ui.press(Qt::Key_Escape);
    QVERIFY(ui.click(ui.withText(u"Da leggere"_s)));
    QQuickItem *row = ui.waitFor([&] { return ui.withText(u"Pasticceria Dolce Vita"_s); });
    QVERIFY(row);
    const int unread = listed();
    QVERIFY(ui.click(row));
    QTRY_COMPARE(model.selectedConversationID(), conversationTitled(state(), u"Pasticceria Dolce Vita"_s));
    QTRY_COMPARE(listed(), unread - 1);
    QVERIFY(ui.waitFor([&] { return ui.named(u"composerField"_s); }));
    QQuickTest::qWaitForPolish(window);
    QVERIFY(window->activeFocusItem() && window->activeFocusItem()->isVisible());
    QVERIFY(ui.click(ui.withText(u"Tutte"_s)));
    QTRY_COMPARE(listed(), int(state().conversations.size()));
}

void TestWorkspaceEndToEnd::throughAssistiveTechnology()
{
    QVERIFY(demo(Role::Staff));
    AppModel &model = *m_app->model();
    QQuickWindow *window = m_app->windows()->mainWindow();
    WindowDriver ui(window);
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    QVERIFY(root);

    // A conversation chosen as a list item, pressed.
    const QString group = conversationTitled(state(), u"Cantiere via Roma"_s);
    press(named(root, u"Cantiere via Roma"_s, QAccessible::ListItem));
    QTRY_COMPARE(model.selectedConversationID(), group);
    QVERIFY(ui.waitFor([&] { return ui.withText(u"Esci dal gruppo"_s); }));
    QVERIFY(named(root, u"Cantiere via Roma"_s, QAccessible::Heading));

    // Every control has a name, and what nobody sees is not there.
    QList<QAccessibleInterface *> nodes;
    walk(root, nodes);
    const QList<QAccessible::Role> controls = {QAccessible::Button,   QAccessible::CheckBox,     QAccessible::PageTab,
                                               QAccessible::Link,     QAccessible::ListItem,     QAccessible::EditableText,
                                               QAccessible::ComboBox, QAccessible::RadioButton, QAccessible::Heading};
    for (QAccessibleInterface *node : std::as_const(nodes)) {
        auto *item = qobject_cast<QQuickItem *>(node->object());
        if (!item)
            continue;
        QVERIFY2(item->isVisible(), item->metaObject()->className());
        if (controls.contains(node->role()))
            QVERIFY2(!node->text(QAccessible::Name).isEmpty(), item->metaObject()->className());
    }

    // Symbol-only buttons, pressed, do what a click does.
    press(named(root, u"Scheda"_s, QAccessible::Button));
    QTRY_VERIFY(!model.showsInspector());
    press(named(root, u"Scheda"_s, QAccessible::Button));
    QTRY_VERIFY(model.showsInspector());
    QVERIFY(ui.waitFor([&] { return ui.withText(u"Esci dal gruppo"_s); }));

    QString marco;
    for (const User &user : state().users) {
        if (user.name == u"Marco Bellini"_s)
            marco = user.id;
    }
    const auto members = [&] { return state().conversations.value(group).memberIDs.value_or(QList<QString>()); };
    QVERIFY(!marco.isEmpty());
    QVERIFY(members().contains(marco));
    press(named(root, u"Togli Marco Bellini dal gruppo"_s, QAccessible::Button));
    QTRY_VERIFY(!members().contains(marco));

    press(named(root, u"Nuovo gruppo"_s, QAccessible::Button));
    QVERIFY(ui.waitFor([&] { return ui.named(u"groupEditorName"_s); }));
    ui.press(Qt::Key_Escape);
    QTRY_VERIFY(!ui.named(u"groupEditorName"_s));

    press(named(root, u"Invita cliente"_s, QAccessible::Button));
    QTRY_VERIFY(model.isInviteSheetPresented());
    ui.press(Qt::Key_Escape);
    QTRY_VERIFY(!model.isInviteSheetPresented());

    press(named(root, u"Menu principale"_s, QAccessible::Button));
    QVERIFY(ui.waitFor([&] { return ui.sheets().withText(u"Esci da Quillo"_s); }));
    ui.press(Qt::Key_Escape);
    QTRY_VERIFY(!ui.sheets().withText(u"Esci da Quillo"_s));
}

void TestWorkspaceEndToEnd::primaryMenu_data()
{
    QTest::addColumn<Role>("role");

    QTest::newRow("staff") << Role::Staff;
    QTest::newRow("client") << Role::Client;
}

void TestWorkspaceEndToEnd::primaryMenu()
{
    QFETCH(Role, role);

    QVERIFY(demo(role));
    WindowDriver ui(m_app->windows()->mainWindow());
    QQuickItem *button = ui.labelled(u"Menu principale"_s);
    QVERIFY(ui.click(button));
    const WindowDriver menu = ui.sheets();
    QVERIFY(menu.waitFor([&] { return menu.withText(u"Esci da Quillo"_s); }));

    // Each command with its shortcut beside it; the two new ones for staff only.
    const struct {
        QString text;
        QString shortcut;
        bool staffOnly;
    } commands[] = {
        {u"Invita cliente…"_s, u"Ctrl+N"_s, true},
        {u"Nuovo gruppo…"_s, u"Ctrl+Shift+N"_s, true},
        {u"Cerca conversazioni"_s, u"Ctrl+K"_s, false},
        {u"Impostazioni…"_s, u"Ctrl+,"_s, false},
        {u"Esci da Quillo"_s, u"Ctrl+Q"_s, false},
    };
    for (const auto &command : commands) {
        QQuickItem *item = menu.find([&](QQuickItem *candidate) {
            return candidate->inherits("QQuickMenuItem") && candidate->property("text").toString() == command.text;
        });
        QVERIFY2(item, qPrintable(command.text));
        QCOMPARE(item->isEnabled(), role == Role::Staff || !command.staffOnly);
        // Spelt as the README and the tooltips spell it.
        QVERIFY2(QuickFinder::find(item, [&](QQuickItem *text) {
                     return text->property("text").toString() == command.shortcut;
                 }),
                 qPrintable(command.text));
    }
    // The toolbar's two, in the menu's order, name their keys as the menu does.
    if (role == Role::Staff) {
        QQuickItem *invite = ui.labelled(u"Invita cliente"_s);
        QQuickItem *newGroup = ui.labelled(u"Nuovo gruppo"_s);
        QVERIFY(invite && newGroup);
        QVERIFY(invite->mapToScene({}).x() < newGroup->mapToScene({}).x());
        QVERIFY2(invite->property("help").toString().endsWith(u"(Ctrl+N)"_s),
                 qPrintable(invite->property("help").toString()));
        QVERIFY2(newGroup->property("help").toString().endsWith(u"(Ctrl+Shift+N)"_s),
                 qPrintable(newGroup->property("help").toString()));
    }
    // Escape closes it and gives the focus back to its button.
    ui.press(Qt::Key_Escape);
    QTRY_VERIFY(!menu.withText(u"Esci da Quillo"_s));
    QTRY_VERIFY(button->hasActiveFocus());

    // A command from the menu runs as its shortcut does.
    QVERIFY(ui.click(button));
    QVERIFY(menu.waitFor([&] { return menu.withText(u"Cerca conversazioni"_s); }));
    QVERIFY(menu.click(menu.withText(u"Cerca conversazioni"_s)));
    QTRY_VERIFY(ui.named(u"sidebarSearch"_s)->hasActiveFocus());
}

void TestWorkspaceEndToEnd::narrowWindow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("docked");

    QTest::newRow("the minimum") << 720 << false;
    QTest::newRow("800") << 800 << false;
    QTest::newRow("900") << 900 << true;
    QTest::newRow("1180") << 1180 << true;
}

void TestWorkspaceEndToEnd::narrowWindow()
{
    QFETCH(int, width);
    QFETCH(bool, docked);

    QVERIFY(demo(Role::Staff));
    AppModel &model = *m_app->model();
    QQuickWindow *window = m_app->windows()->mainWindow();
    WindowDriver ui(window);
    QCOMPARE(model.showsInspector(), true);
    window->resize(width, 760);
    QTRY_COMPARE(window->width(), width);
    QVERIFY(ui.click(ui.withText(u"Edilizia Rinaldi S.r.l."_s)));
    QTRY_COMPARE(ui.window()->title(), u"Edilizia Rinaldi S.r.l."_s);

    const auto inside = [&](QQuickItem *item) {
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return area.left() >= 0 && area.right() <= window->width() + 0.5;
    };
    QQuickItem *chat = ui.named(u"chatBody"_s);
    QVERIFY(chat);
    QVERIFY(inside(chat));
    QVERIFY(chat->width() >= 320);

    QQuickItem *toggle = ui.labelled(u"Scheda"_s);
    QVERIFY(toggle);
    if (docked) {
        // Beside the chat, whole.
        QQuickItem *notes = ui.waitFor([&] { return ui.named(u"notesEditor"_s); });
        QVERIFY(notes);
        QVERIFY(inside(notes));
        QQuickItem *inspector = ui.named(u"inspector"_s);
        QVERIFY(inside(inspector));
        QVERIFY(chat->mapToScene(QPointF(chat->width(), 0)).x() <= inspector->mapToScene(QPointF(0, 0)).x());
        QVERIFY(ui.click(toggle));
        QTRY_VERIFY(!ui.named(u"inspector"_s));
        QVERIFY(!model.showsInspector());
        QVERIFY(ui.click(toggle));
        QTRY_VERIFY(ui.named(u"inspector"_s));
        return;
    }
    // Stepped aside by itself; the toggle lays it over the chat, Escape or a press
    // beside it puts it away, and the preference of a wide window stays.
    QVERIFY(!ui.named(u"inspector"_s));
    QVERIFY(ui.click(toggle));
    QQuickItem *notes = ui.waitFor([&] { return ui.named(u"notesEditor"_s); });
    QVERIFY(notes);
    QVERIFY(inside(notes));
    QVERIFY(inside(ui.named(u"inspector"_s)));
    ui.press(Qt::Key_Escape);
    QTRY_VERIFY(!ui.named(u"inspector"_s));
    QVERIFY(ui.click(toggle));
    QVERIFY(ui.waitFor([&] { return ui.named(u"inspector"_s); }));
    QTest::mouseClick(window, Qt::LeftButton, {}, chat->mapToScene(QPointF(20, chat->height() / 2)).toPoint());
    QTRY_VERIFY(!ui.named(u"inspector"_s));
    QVERIFY(model.showsInspector());

    // Room again: the column is back.
    window->resize(1180, 760);
    QVERIFY(ui.waitFor([&] { return ui.named(u"inspector"_s); }));
}

QTEST_MAIN(TestWorkspaceEndToEnd)
#include "tst_workspaceendtoend.moc"
