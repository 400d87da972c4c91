// The whole program with the keyboard alone, as a user who never reaches for the mouse
// meets it: from the sign-in form into the staff demonstration, through the sidebar to a
// conversation, into its messages and a message's menu, a reply sent, the settings
// opened and closed, and the program ended with Ctrl+Q. Return and Enter press the
// focused control as Space does; a menu opened from the keyboard starts on its first
// item; the keyboard is never left on nothing when what held it goes; the buttons
// beside a bubble are the pointer's alone; and the screens before the workspace have
// the window's menu.

#include "AwaitTask.h"
#include "FakeTransport.h"
#include "MemorySessionStore.h"
#include "ProgramFixture.h"
#include "QuickFinder.h"
#include "QuilloApp.h"
#include "WindowDriver.h"
#include "controllers/ConversationListModel.h"
#include "demo/DemoData.h"
#include "demo/DemoSessionFactory.h"
#include "demo/LocalServer.h"
#include "demo/LocalTransport.h"
#include "model/AppModel.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

using SessionFactory = std::function<std::unique_ptr<ChatSession>(const ClientInfo &)>;

// The focus is on the item of that object name or inside it.
bool focusIn(QQuickWindow *window, const QString &objectName)
{
    for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem()) {
        if (item->objectName() == objectName)
            return true;
    }
    return false;
}

// The main window at a desktop size, shown and taking the keyboard.
bool showActive(QQuickWindow *window)
{
    window->resize(1180, 760);
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->requestActivate();
    return QTest::qWaitForWindowActive(window);
}

// The staff demonstration's workspace in the program's main window, shown and taking the
// keyboard; none when any of it fails.
QQuickWindow *staffWorkspace(QuilloApp &app)
{
    if (!app.start() || AwaitTask::failureOf(app.model()->startDemo(Role::Staff)))
        return nullptr;
    QQuickWindow *window = app.windows()->mainWindow();
    if (!QTest::qWaitFor([&] { return app.model()->screen() == AppModel::Screen::Workspace; }) || !showActive(window))
        return nullptr;
    return window;
}

// The conversation the sidebar's search finds first for `search`, chosen with Down, and
// its message field reached with Return.
bool openWithTheKeyboard(const WindowDriver &ui, const QString &search)
{
    ui.press(Qt::Key_K, Qt::ControlModifier);
    if (!QTest::qWaitFor([&] { return focusIn(ui.window(), u"sidebarSearch"_s); }))
        return false;
    ui.type(search);
    ui.press(Qt::Key_Down);
    if (!QTest::qWaitFor([&] { return focusIn(ui.window(), u"conversationList"_s); }))
        return false;
    ui.press(Qt::Key_Return);
    return QTest::qWaitFor([&] { return focusIn(ui.window(), u"composerField"_s); });
}

// The staff workspace with that conversation open, the keyboard in its message field.
QQuickWindow *staffConversation(QuilloApp &app, const QString &search)
{
    QQuickWindow *window = staffWorkspace(app);
    return window && openWithTheKeyboard(WindowDriver(window), search) ? window : nullptr;
}

// The keyboard is on a control that is shown and can be used, not on nothing in
// particular (the window, a screen, a container).
bool onAControl(QQuickWindow *window)
{
    QQuickItem *item = window->activeFocusItem();
    return item && item->isVisible() && item->isEnabled() && item->activeFocusOnTab();
}

// The focused control shows the ring that tells where the keyboard is.
bool showsTheRing(QQuickWindow *window)
{
    return window->activeFocusItem() && window->activeFocusItem()->property("visualFocus").toBool();
}

bool within(QQuickItem *item, QQuickItem *container)
{
    for (; item; item = item->parentItem()) {
        if (item == container)
            return true;
    }
    return false;
}

// The connecting screen, waiting for its next attempt while `transport` refuses.
SessionFactory connectingThrough(std::shared_ptr<FakeTransport> transport)
{
    return [transport](const ClientInfo &clientInfo) { return ProgramFixture::restoredSession(transport, clientInfo); };
}

// A demonstration server that no longer accepts this build.
SessionFactory refusingThisBuild()
{
    return [](const ClientInfo &clientInfo) {
        LocalServer::Options options = demoServerOptions();
        options.minimumBuild = clientInfo.build + 100;
        auto transport = std::make_shared<LocalTransport>(LocalServer::seeded(options));
        return std::make_unique<ChatSession>(transport, std::make_shared<MemorySessionStore>(), clientInfo);
    };
}

// The demonstration's organisation on a server of the test's, where Luca Galli has
// written once more since the staff last read Ferramenta Galli: three conversations
// unread. Signed in as the staff's administrator with `signInAsStaff`.
SessionFactory demoWithThreeUnread()
{
    return [](const ClientInfo &clientInfo) {
        const std::shared_ptr<LocalServer> server = LocalServer::seeded(demoServerOptions());
        const QList<User> users = server->allUsers();
        const auto luca = std::find_if(users.cbegin(), users.cend(),
                                       [](const User &user) { return user.name == u"Luca Galli"_s; });
        if (luca != users.cend())
            server->seedMessage(u"Un'altra cosa: serve anche una casella per l'ufficio."_s, luca->id,
                                luca->clientID.value_or(QString()), server->now());
        auto transport = std::make_shared<LocalTransport>(server);
        return std::make_unique<ChatSession>(transport, std::make_shared<MemorySessionStore>(), clientInfo);
    };
}

// Moves the menu's highlight down to the item showing `text`; false when it never gets
// there.
bool highlight(const WindowDriver &ui, const QString &text)
{
    QQuickItem *item = ui.waitFor([&] { return ui.sheets().withText(text); });
    for (int step = 0; item && step < 15 && !item->property("highlighted").toBool(); ++step)
        ui.press(Qt::Key_Down);
    return item && item->property("highlighted").toBool();
}

// The settings window, opened with Ctrl+, from the main window and taking the keyboard;
// none when it does not come.
QQuickWindow *openSettings(QuilloApp &app, QQuickWindow *main)
{
    QTest::keyClick(main, Qt::Key_Comma, Qt::ControlModifier);
    QQuickWindow *settings = nullptr;
    if (!QTest::qWaitFor([&] { return (settings = app.windows()->settingsWindow()) && settings->isVisible(); }))
        return nullptr;
    settings->requestActivate();
    return QTest::qWaitForWindowActive(settings) ? settings : nullptr;
}

// The role a screen reader is told the focused item has.
QAccessible::Role focusedRole(QQuickWindow *window)
{
    QQuickItem *item = window->activeFocusItem();
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return node ? node->role() : QAccessible::NoRole;
}

// The focused item's ring lies whole inside what clips it, so that all of it is seen.
bool ringInSight(QQuickWindow *window)
{
    QQuickItem *item = window->activeFocusItem();
    QQuickItem *ring = item ? QuickFinder::byObjectName(item, u"focusRing"_s) : nullptr;
    if (!ring || !ring->isVisible())
        return false;
    QQuickItem *clipper = item->parentItem();
    while (clipper && !clipper->clip())
        clipper = clipper->parentItem();
    const QRectF seen = clipper ? clipper->mapRectToScene(clipper->boundingRect()) : QRectF(QPointF(), window->size());
    return seen.contains(ring->mapRectToScene(ring->boundingRect()));
}

} // namespace

class TestKeyboardOnly : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // What would reach the desktop's browser or mail program.
    void openLink(const QUrl &link) { m_opened.append(link); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void groupPeopleChosenWithTheKeyboard_data();
    void groupPeopleChosenWithTheKeyboard();
    void staffDayWithoutAMouse();
    void shiftTabFromTheFieldLandsOnTheNewest();
    void settingsTabsAreOneTabStop();
    void dropDownsWithTheKeys_data();
    void dropDownsWithTheKeys();
    void groupPeopleWithTheArrows();
    void emptySearchKeepsTheKeys();
    void unreadFilterKeepsTheKeysPlace();
    void returnPressesTheFocusedControl_data();
    void returnPressesTheFocusedControl();
    void returnTogglesTheFocusedChoice_data();
    void returnTogglesTheFocusedChoice();
    void returnInAConfirmationPressesOnlyTheFocusedButton();
    void menuFromTheKeyboardStartsOnItsFirstItem_data();
    void menuFromTheKeyboardStartsOnItsFirstItem();
    void theKeyboardIsNeverLost();
    void hoverButtonsAreNoTabStops();
    void aClosedSheetGivesTheRingBack_data();
    void aClosedSheetGivesTheRingBack();
    void screensBeforeTheWorkspaceHaveTheWindowMenu_data();
    void screensBeforeTheWorkspaceHaveTheWindowMenu();
    void linksOpenedAndCopiedWithTheKeyboard_data();
    void linksOpenedAndCopiedWithTheKeyboard();

private:
    QList<QUrl> m_opened;
};

const QStringList linkSchemes{u"http"_s, u"https"_s, u"mailto"_s};

void TestKeyboardOnly::initTestCase()
{
    QAccessible::setActive(true);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    for (const QString &scheme : linkSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "openLink");
}

void TestKeyboardOnly::cleanupTestCase()
{
    for (const QString &scheme : linkSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void TestKeyboardOnly::groupPeopleChosenWithTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
}

// The people of a new group are ticked with Tab and Space or Return, as the rest of its form.
void TestKeyboardOnly::groupPeopleChosenWithTheKeyboard()
{
    QFETCH(int, key);
    QuilloApp app({{}, false});
    QQuickWindow *window = staffWorkspace(app);
    QVERIFY(window);
    AppModel &model = *app.model();
    const WindowDriver ui(window);

    ui.press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(ui.waitFor([&] { return ui.named(u"groupEditorName"_s); }));
    QTRY_VERIFY(focusIn(window, u"groupEditorName"_s));
    ui.type(u"Sopralluogo"_s);
    // Tab goes through every person of the list, each in sight when reached.
    QVERIFY(ui.tabTo(u"Cerca persone o aziende"_s));
    const QStringList chosen{u"Marco Bellini"_s, u"Paolo Rinaldi"_s};
    QStringList reached;
    for (ui.press(Qt::Key_Tab); window->activeFocusItem()->inherits("QQuickCheckDelegate"); ui.press(Qt::Key_Tab)) {
        QQuickItem *row = window->activeFocusItem();
        QQuickItem *list = row->parentItem()->parentItem();
        QQuickTest::qWaitForPolish(window);
        QVERIFY2(list->mapRectToScene(list->boundingRect()).contains(QuickFinder::centre(row)),
                 qPrintable(ui.focusedName()));
        reached.append(ui.focusedName());
        if (chosen.contains(reached.last()))
            ui.press(Qt::Key(key));
        QVERIFY(reached.size() < 100);
    }
    for (const QString &person : chosen)
        QVERIFY2(reached.contains(person), qPrintable(reached.join(u", "_s)));
    QCOMPARE(reached.size(), int(model.session()->state().users.size()) - 1);
    QVERIFY(ui.waitFor([&] { return ui.sheets().withText(u"2 persone scelte"_s); }));
    QVERIFY(ui.tabTo(u"Crea gruppo"_s));
    ui.press(Qt::Key_Space);
    const ChatState &state = model.session()->state();
    QTRY_VERIFY(!ProgramFixture::conversationTitled(state, u"Sopralluogo"_s).isEmpty());
    const Conversation group = state.conversations.value(ProgramFixture::conversationTitled(state, u"Sopralluogo"_s));
    QCOMPARE(group.memberIDs.value_or(QList<QString>()).size(), 3);
}

void TestKeyboardOnly::staffDayWithoutAMouse()
{
    QuilloApp app({{}, false});
    QVERIFY(app.start());
    AppModel &model = *app.model();
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(showActive(window));
    const WindowDriver ui(window);
    QCOMPARE(model.screen(), AppModel::Screen::SignIn);

    // The demonstrations wait among the advanced options of the sign-in form.
    QVERIFY(ui.waitFor([&] { return ui.labelled(u"Opzioni avanzate"_s); }));
    QVERIFY(ui.tabTo(u"Opzioni avanzate"_s));
    ui.press(Qt::Key_Space);
    QVERIFY(ui.waitFor([&] { return ui.withText(u"Demo come staff"_s); }));
    QVERIFY(ui.tabTo(u"Demo come staff"_s));
    ui.press(Qt::Key_Space);
    QTRY_COMPARE(model.screen(), AppModel::Screen::Workspace);
    const ChatState &state = model.session()->state();

    // Ctrl+K finds the sidebar's search; Down goes into the list and opens its first
    // conversation; Return goes on to its message field.
    QVERIFY(ui.waitFor([&] { return ui.named(u"sidebarSearch"_s); }));
    ui.press(Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(focusIn(window, u"sidebarSearch"_s));
    ui.type(u"rinaldi"_s);
    ui.press(Qt::Key_Down);
    QTRY_VERIFY(focusIn(window, u"conversationList"_s));
    QTRY_COMPARE(state.conversations.value(model.selectedConversationID()).title, u"Edilizia Rinaldi S.r.l."_s);
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(focusIn(window, u"composerField"_s));
    const QString conversation = model.selectedConversationID();
    const auto messages = [&] { return state.messages.value(conversation); };
    const ChatMessage newest = messages().last();

    // Shift+Tab goes up into the messages, on the newest; the Menu key opens its menu,
    // whose "Rispondi" starts a reply in the message field.
    ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(focusIn(window, u"messageList"_s));
    QVERIFY2(ui.focusedName().contains(newest.text), qPrintable(ui.focusedName()));
    ui.press(Qt::Key_Menu);
    QQuickItem *reply = ui.waitFor([&] { return ui.sheets().withText(u"Rispondi"_s); });
    QVERIFY(reply);
    for (int step = 0; step < 10 && !reply->property("highlighted").toBool(); ++step)
        ui.press(Qt::Key_Down);
    QVERIFY(reply->property("highlighted").toBool());
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(focusIn(window, u"composerField"_s));

    // The reply, written and sent with Return, answers that message.
    ui.type(u"Ci vediamo domani"_s);
    ui.press(Qt::Key_Return);
    const auto sent = [&] {
        const QList<ChatMessage> held = messages();
        const auto found = std::find_if(held.cbegin(), held.cend(), [&](const ChatMessage &message) {
            return message.text == u"Ci vediamo domani"_s;
        });
        return found == held.cend() ? ChatMessage() : *found;
    };
    QTRY_VERIFY(sent().seq > newest.seq);
    QCOMPARE(sent().replyToSeq, std::optional<qint64>(newest.seq));

    // The settings with Ctrl+, and away with Escape, the focus back where it was.
    ui.press(Qt::Key_Comma, Qt::ControlModifier);
    QPointer<QQuickWindow> settings;
    QVERIFY(QTest::qWaitFor([&] { return (settings = app.windows()->settingsWindow()) && settings->isVisible(); }));
    QVERIFY(QTest::qWaitForWindowActive(settings));
    // On the tab shown, and from tab to tab with the arrows, the ring says where.
    const WindowDriver settingsUi(settings);
    QTRY_COMPARE(settingsUi.focusedName(), u"Generali"_s);
    QVERIFY(showsTheRing(settings));
    settingsUi.press(Qt::Key_Right);
    QTRY_COMPARE(settingsUi.focusedName(), u"Notifiche"_s);
    QVERIFY(showsTheRing(settings));
    // Only the press: the window is gone before a release would reach it.
    QTest::keyPress(settings, Qt::Key_Escape);
    QTRY_VERIFY(!settings || !settings->isVisible());
    // A window manager activates the main window again; offscreen nobody does.
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_VERIFY(focusIn(window, u"composerField"_s));

    // Ctrl+Q ends the program the orderly way.
    QSignalSpy terminating(&model, &AppModel::terminating);
    QTimer::singleShot(0, window, [window] { QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier); });
    QCOMPARE(ProgramFixture::execUntilTheProgramEnds(), 0);
    QCOMPARE(terminating.count(), 1);
}

// Shift+Tab from the message field goes up into the messages on the newest, wherever
// the keys were left in them before, and on one that came since.
void TestKeyboardOnly::shiftTabFromTheFieldLandsOnTheNewest()
{
    QuilloApp app({ProgramFixture::unreachableSession, false});
    QQuickWindow *window = staffConversation(app, u"rinaldi"_s);
    QVERIFY(window);
    const WindowDriver ui(window);
    const ChatState &state = app.model()->session()->state();
    const QString conversation = app.model()->selectedConversationID();
    const auto newest = [&] { return state.messagesIn(conversation).last().text; };
    const auto upInto = [&] {
        ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
        return QTest::qWaitFor([&] { return focusIn(window, u"messageList"_s); });
    };
    const auto leaveUpward = [&] {
        ui.press(Qt::Key_Up);
        ui.press(Qt::Key_Up);
        const QString left = ui.focusedName();
        ui.press(Qt::Key_Escape);
        return QTest::qWaitFor([&] { return focusIn(window, u"composerField"_s); }) && !left.contains(newest());
    };

    QVERIFY(upInto());
    QVERIFY2(ui.focusedName().contains(newest()), qPrintable(ui.focusedName()));
    QVERIFY(leaveUpward());
    QVERIFY(upInto());
    QVERIFY2(ui.focusedName().contains(newest()), qPrintable(ui.focusedName()));

    QVERIFY(leaveUpward());
    ui.type(u"Passo alle dieci"_s);
    ui.press(Qt::Key_Return);
    QTRY_COMPARE(newest(), u"Passo alle dieci"_s);
    QVERIFY(upInto());
    QVERIFY2(ui.focusedName().contains(u"Passo alle dieci"_s), qPrintable(ui.focusedName()));
}

// The settings' tabs are one Tab stop, the tab shown: Tab goes on into its page and
// Shift+Tab comes back to it; the arrows move between the tabs.
void TestKeyboardOnly::settingsTabsAreOneTabStop()
{
    QuilloApp app({ProgramFixture::unreachableSession, false});
    QQuickWindow *window = staffWorkspace(app);
    QVERIFY(window);
    QQuickWindow *settings = openSettings(app, window);
    QVERIFY(settings);
    const WindowDriver ui(settings);
    QTRY_COMPARE(ui.focusedName(), u"Generali"_s);

    for (const QString &tab : {u"Generali"_s, u"Notifiche"_s, u"Account"_s}) {
        QCOMPARE(ui.focusedName(), tab);
        // A whole round of Tab stops on one tab alone.
        QStringList tabs;
        for (int step = 0; step < 40; ++step) {
            ui.press(Qt::Key_Tab);
            if (focusedRole(settings) == QAccessible::PageTab)
                tabs.append(ui.focusedName());
            if (ui.focusedName() == tab)
                break;
        }
        QCOMPARE(tabs, QStringList{tab});
        ui.press(Qt::Key_Tab);
        QVERIFY2(focusedRole(settings) != QAccessible::PageTab, qPrintable(ui.focusedName()));
        ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(ui.focusedName(), tab);
        QVERIFY(showsTheRing(settings));
        ui.press(Qt::Key_Right);
    }
}

void TestKeyboardOnly::dropDownsWithTheKeys_data()
{
    QTest::addColumn<QString>("dropDown");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const QList<std::pair<QString, QString>> dropDowns{{u"Aspetto"_s, u"appearance"_s}, {u"Azienda"_s, u"inviteCompany"_s}};
    for (const auto &[dropDown, objectName] : dropDowns) {
        QTest::addRow("%s, Return", qPrintable(dropDown)) << dropDown << objectName << int(Qt::Key_Return) << 0;
        QTest::addRow("%s, Enter", qPrintable(dropDown))
            << dropDown << objectName << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
}

// A drop-down ("Aspetto" in the settings, "Azienda" in the invitation form) opens with
// Return or Enter; in its open list, where the keys stay with the box, the option they
// highlight, never a divider, says it has the focus and is selected; Return chooses
// it, and the box is said with it.
void TestKeyboardOnly::dropDownsWithTheKeys()
{
    QFETCH(QString, dropDown);
    QFETCH(QString, objectName);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QuilloApp app({ProgramFixture::unreachableSession, false});
    QQuickWindow *window = staffWorkspace(app);
    QVERIFY(window);
    if (dropDown == u"Aspetto"_s) {
        window = openSettings(app, window);
        QVERIFY(window);
    } else {
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    }
    const WindowDriver ui(window);
    QVERIFY(ui.waitFor([&] { return ui.named(objectName); }));
    QVERIFY(ui.tabTo(dropDown));
    QQuickItem *box = window->activeFocusItem();
    auto *popup = box->property("popup").value<QObject *>();
    QVERIFY(popup);
    const auto textAt = [&](int index) {
        QString text;
        QMetaObject::invokeMethod(box, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, index));
        return text;
    };
    // The options a screen reader is told have the focus, by their text.
    const auto focusedOptions = [&] {
        QStringList focused;
        ui.sheets().find([&](QQuickItem *item) {
            QAccessibleInterface *node = item->inherits("QQuickAbstractButton")
                                             ? QAccessible::queryAccessibleInterface(item) : nullptr;
            if (node && node->state().focused && node->state().selected)
                focused.append(item->property("text").toString());
            return false;
        });
        return focused;
    };

    ui.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(popup->property("visible").toBool());
    // Open on the option chosen, the keys still on the box.
    const int chosen = box->property("currentIndex").toInt();
    QTRY_COMPARE(focusedOptions(), QStringList{textAt(chosen)});
    QCOMPARE(window->activeFocusItem(), box);

    // Down to the next option, over a divider.
    ui.press(Qt::Key_Down);
    const int next = box->property("highlightedIndex").toInt();
    QVERIFY(next > chosen);
    QVERIFY(!textAt(next).isEmpty());
    QTRY_COMPARE(focusedOptions(), QStringList{textAt(next)});
    QCOMPARE(window->activeFocusItem(), box);

    ui.press(Qt::Key_Return);
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(box->property("currentIndex").toInt(), next);
    QCOMPARE(window->activeFocusItem(), box);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(node->text(QAccessible::Name), dropDown);
    QCOMPARE(node->text(QAccessible::Description), textAt(next));

    // Up on the closed box goes back to the first choice, as the test found it.
    ui.press(Qt::Key_Up);
    QTRY_COMPARE(box->property("currentIndex").toInt(), chosen);
}

// In the group editor, Down from the search goes into the people, and Up and Down
// move from person to person: the ring, whole and in sight, follows the keys, and
// Space ticks the person it shows. Each person's check box is described by the company
// or role under the name.
void TestKeyboardOnly::groupPeopleWithTheArrows()
{
    QuilloApp app({ProgramFixture::unreachableSession, false});
    QQuickWindow *window = staffWorkspace(app);
    QVERIFY(window);
    const WindowDriver ui(window);
    ui.press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(ui.waitFor([&] { return ui.named(u"groupEditorName"_s); }));
    QVERIFY(ui.tabTo(u"Cerca persone o aziende"_s));

    const auto onPerson = [&] {
        QQuickItem *row = window->activeFocusItem();
        return row && row->inherits("QQuickCheckDelegate") && showsTheRing(window) && ringInSight(window);
    };
    const auto describedByItsLine = [&] {
        QQuickItem *row = window->activeFocusItem();
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(row);
        const QString line = row->property("secondLine").toString();
        return !line.isEmpty() && node->text(QAccessible::Description) == line;
    };
    ui.press(Qt::Key_Down);
    QTRY_VERIFY2(onPerson(), qPrintable(ui.focusedName()));
    QVERIFY2(describedByItsLine(), qPrintable(ui.focusedName()));
    const QString first = ui.focusedName();

    QStringList passed{first};
    for (int step = 0; step < 3; ++step) {
        ui.press(Qt::Key_Down);
        QTRY_VERIFY2(onPerson() && !passed.contains(ui.focusedName()), qPrintable(ui.focusedName()));
        QVERIFY2(describedByItsLine(), qPrintable(ui.focusedName()));
        passed.append(ui.focusedName());
    }
    QQuickItem *ticked = window->activeFocusItem();
    QVERIFY(!ticked->property("checked").toBool());
    ui.press(Qt::Key_Space);
    QTRY_VERIFY(ticked->property("checked").toBool());
    QVERIFY(ui.waitFor([&] { return ui.sheets().withText(u"1 persona scelta"_s); }));

    // Up goes back the same way, and from the first person to the search.
    for (int at = passed.size() - 2; at >= 0; --at) {
        ui.press(Qt::Key_Up);
        QTRY_COMPARE(ui.focusedName(), passed.at(at));
        QVERIFY(onPerson());
    }
    ui.press(Qt::Key_Up);
    QTRY_COMPARE(ui.focusedName(), u"Cerca persone o aziende"_s);
}

// A search that finds nothing keeps the keys in the field on Down, where Escape empties
// it, and the field says what the empty list shows, which stands in the accessible tree.
void TestKeyboardOnly::emptySearchKeepsTheKeys()
{
    QuilloApp app({ProgramFixture::unreachableSession, false});
    QQuickWindow *window = staffWorkspace(app);
    QVERIFY(window);
    const WindowDriver ui(window);
    ui.press(Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(focusIn(window, u"sidebarSearch"_s));
    ui.type(u"zzzz"_s);
    const QString empty = u"Nessun risultato per «zzzz»"_s;
    // The empty list's heading, as a screen reader finds it.
    const auto heading = [&] {
        QQuickItem *item = ui.find([&](QQuickItem *candidate) {
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(candidate);
            return node && node->text(QAccessible::Name) == empty;
        });
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    };
    QQuickItem *shown = ui.waitFor([&] { return ui.withText(empty); });
    QVERIFY(shown);
    QVERIFY(heading() && !heading()->state().invisible);

    ui.press(Qt::Key_Down);
    QVERIFY(focusIn(window, u"sidebarSearch"_s));
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(window->activeFocusItem());
    QCOMPARE(field->text(QAccessible::Description), empty);

    ui.press(Qt::Key_Escape);
    QTRY_VERIFY(!ui.withText(empty));
    QVERIFY(focusIn(window, u"sidebarSearch"_s));
    QCOMPARE(field->text(QAccessible::Description), u"Ctrl+K"_s);
}

// Under "Da leggere", the conversation where the keys rest opens, is read and leaves the
// list: the keys stay in the list on the row that followed, its ring shown, and the next
// Down goes on from there.
void TestKeyboardOnly::unreadFilterKeepsTheKeysPlace()
{
    QuilloApp app({demoWithThreeUnread(), false});
    QVERIFY(app.start());
    QVERIFY(!AwaitTask::failureOf(
        app.model()->session()->signIn(DemoData::staffEmail(), DemoData::password(), demoServerURL())));
    QTRY_COMPARE(app.model()->screen(), AppModel::Screen::Workspace);
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(showActive(window));
    const WindowDriver ui(window);
    QVERIFY(ui.tabTo(u"Da leggere"_s));
    ui.press(Qt::Key_Space);
    QQuickItem *list = ui.named(u"conversationList"_s);
    QVERIFY(list);
    auto *rows = list->property("model").value<QAbstractItemModel *>();
    QVERIFY(rows);
    const auto titles = [&] {
        QStringList listed;
        for (int row = 0; row < rows->rowCount(); ++row)
            listed.append(rows->index(row, 0).data(ConversationListModel::TitleRole).toString());
        return listed;
    };
    QTRY_COMPARE(titles().size(), 3);
    const QStringList unread = titles();
    // The row the keys show, by its title.
    const auto showsKeys = [&] {
        QQuickItem *row = ui.find([](QQuickItem *item) { return item->property("showsFocus").toBool(); });
        return row ? row->property("title").toString() : QString();
    };

    ui.press(Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(focusIn(window, u"sidebarSearch"_s));
    ui.press(Qt::Key_Down);
    QTRY_VERIFY(focusIn(window, u"conversationList"_s));
    QCOMPARE(showsKeys(), unread.at(0));
    // It opens once the keys rest on it, and is read.
    QTRY_VERIFY(!titles().contains(unread.at(0)));
    QTRY_COMPARE(showsKeys(), unread.at(1));
    QVERIFY(focusIn(window, u"conversationList"_s));
    // Resting there, unopened, it stays unread.
    QTest::qWait(800);
    QVERIFY(titles().contains(unread.at(1)));
    ui.press(Qt::Key_Down);
    QTRY_COMPARE(showsKeys(), unread.at(2));
}

void TestKeyboardOnly::returnPressesTheFocusedControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The control waits among the advanced options, opened first with Space.
    QTest::addColumn<bool>("folded");
    // What pressing it brings, by its text or its accessible name.
    QTest::addColumn<QString>("brings");

    const int enter = Qt::Key_Enter;
    const int keypad = Qt::KeypadModifier;
    QTest::newRow("disclosure, Return") << u"Opzioni avanzate"_s << int(Qt::Key_Return) << 0 << false
                                        << u"Demo come staff"_s;
    QTest::newRow("disclosure, Enter") << u"Opzioni avanzate"_s << enter << keypad << false << u"Demo come staff"_s;
    QTest::newRow("menu button, Return") << u"Menu principale"_s << int(Qt::Key_Return) << 0 << false
                                         << u"Impostazioni…"_s;
    QTest::newRow("push button, Return") << u"Demo come staff"_s << int(Qt::Key_Return) << 0 << true
                                         << u"Cerca persone, gruppi e messaggi"_s;
    QTest::newRow("push button, Enter") << u"Demo come cliente"_s << enter << keypad << true
                                        << u"Cerca persone, gruppi e messaggi"_s;
}

// Return and Enter press the focused control of the sign-in screen as Space does: the
// disclosure, the menu button and a push button.
void TestKeyboardOnly::returnPressesTheFocusedControl()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, folded);
    QFETCH(QString, brings);
    QuilloApp app({ProgramFixture::unreachableSession, false});
    QVERIFY(app.start());
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(showActive(window));
    const WindowDriver ui(window);
    const auto brought = [&] { return ui.withText(brings) ? ui.withText(brings) : ui.labelled(brings); };
    QVERIFY(ui.waitFor([&] { return ui.labelled(u"Opzioni avanzate"_s); }));
    if (folded) {
        QVERIFY(ui.tabTo(u"Opzioni avanzate"_s));
        ui.press(Qt::Key_Space);
        QVERIFY(ui.waitFor([&] { return ui.withText(control); }));
    }
    QVERIFY(!brought());

    QVERIFY(ui.tabTo(control));
    ui.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY2(ui.waitFor(brought), qPrintable(brings));
}

void TestKeyboardOnly::returnTogglesTheFocusedChoice_data()
{
    // The sidebar's filter, or the settings window.
    QTest::addColumn<bool>("inSettings");
    QTest::addColumn<QString>("control");
    QTest::newRow("segment") << false << u"Gruppi"_s;
    QTest::newRow("switch") << true << u"Apri Quillo quando accedi a questo computer"_s;
}

// Return chooses the focused segment and flips the focused switch.
void TestKeyboardOnly::returnTogglesTheFocusedChoice()
{
    QFETCH(bool, inSettings);
    QFETCH(QString, control);
    QuilloApp app({ProgramFixture::unreachableSession, false});
    QQuickWindow *window = staffWorkspace(app);
    QVERIFY(window);
    if (inSettings) {
        QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([&] { return (window = app.windows()->settingsWindow()) != nullptr; }));
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    const WindowDriver ui(window);
    QVERIFY(ui.tabTo(control));
    QQuickItem *focused = window->activeFocusItem();
    QVERIFY(!focused->property("checked").toBool());

    ui.press(Qt::Key_Return);
    QTRY_VERIFY(focused->property("checked").toBool());
    QCOMPARE(window->activeFocusItem(), focused);
    if (!inSettings)
        QTRY_VERIFY(!ui.withText(u"Edilizia Rinaldi S.r.l."_s));
}

// In the confirmation before deleting a message for everyone, Return presses the button
// that has the keyboard: "Annulla", where it opens, keeps the message; only on "Elimina
// per tutti" does Return delete it. Return in the message field still sends.
void TestKeyboardOnly::returnInAConfirmationPressesOnlyTheFocusedButton()
{
    QuilloApp app({ProgramFixture::unreachableSession, false});
    QQuickWindow *window = staffConversation(app, u"studio conti"_s);
    QVERIFY(window);
    const WindowDriver ui(window);
    ui.type(u"Da togliere"_s);
    ui.press(Qt::Key_Return);
    const ChatState &state = app.model()->session()->state();
    const QString conversation = app.model()->selectedConversationID();
    QTRY_COMPARE(state.messagesIn(conversation).last().text, u"Da togliere"_s);
    const QString clientID = state.messagesIn(conversation).last().clientID;
    const auto mine = [&] {
        const QList<ChatMessage> held = state.messagesIn(conversation);
        const auto found = std::find_if(held.cbegin(), held.cend(), [&](const ChatMessage &message) {
            return message.clientID == clientID;
        });
        return found == held.cend() ? ChatMessage() : *found;
    };
    QTRY_VERIFY(mine().seq > 0);

    // The message's menu, on "Elimina per tutti…", then Return there.
    const auto askToDelete = [&] {
        if (!focusIn(window, u"messageList"_s))
            ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
        for (int step = 0; step < 5 && !ui.focusedName().contains(u"Da togliere"_s); ++step)
            ui.press(Qt::Key_Up);
        if (!ui.focusedName().contains(u"Da togliere"_s))
            return false;
        ui.press(Qt::Key_Menu);
        QQuickItem *entry = ui.waitFor([&] { return ui.sheets().withText(u"Elimina per tutti…"_s); });
        for (int step = 0; entry && step < 12 && !entry->property("highlighted").toBool(); ++step)
            ui.press(Qt::Key_Down);
        if (!entry || !entry->property("highlighted").toBool())
            return false;
        ui.press(Qt::Key_Return);
        return ui.waitFor([&] { return ui.sheets().named(u"confirmDelete"_s); }) != nullptr;
    };

    QVERIFY(askToDelete());
    QTRY_VERIFY(ui.sheets().named(u"cancelDelete"_s)->hasActiveFocus());
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(!ui.sheets().named(u"confirmDelete"_s));
    QVERIFY(ui.focusedName().contains(u"Da togliere"_s));
    QVERIFY(!mine().isDeleted());

    QVERIFY(askToDelete());
    QTRY_VERIFY(ui.sheets().named(u"cancelDelete"_s)->hasActiveFocus());
    ui.press(Qt::Key_Tab);
    QTRY_VERIFY(ui.sheets().named(u"confirmDelete"_s)->hasActiveFocus());
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(mine().isDeleted());
    QTRY_VERIFY(!ui.sheets().named(u"confirmDelete"_s));
}

void TestKeyboardOnly::menuFromTheKeyboardStartsOnItsFirstItem_data()
{
    // How the menu opens: a key on the newest message, or Return on the menu button.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // What Return on the fresh menu brings, running the first item.
    QTest::addColumn<QString>("brings");

    QTest::newRow("Menu key") << int(Qt::Key_Menu) << 0 << u"Reagisci"_s << u"Rispondi"_s << u"👍"_s;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << u"Reagisci"_s << u"Rispondi"_s
                               << u"👍"_s;
    QTest::newRow("menu button") << int(Qt::Key_Return) << 0 << u"Invita cliente…"_s << u"Nuovo gruppo…"_s
                                 << u"Invita un cliente"_s;
}

// A menu opened from the keyboard has its first item highlighted: the first Down goes
// to the second, and Return on the fresh menu runs the first.
void TestKeyboardOnly::menuFromTheKeyboardStartsOnItsFirstItem()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, brings);
    QuilloApp app({ProgramFixture::unreachableSession, false});
    QQuickWindow *window = staffConversation(app, u"pasticceria"_s);
    QVERIFY(window);
    const WindowDriver ui(window);
    const auto open = [&] {
        if (key == Qt::Key_Return) {
            if (!ui.tabTo(u"Menu principale"_s))
                return false;
        } else {
            // Up from the message field into the messages, where a closed menu leaves it.
            if (!focusIn(window, u"messageList"_s))
                ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
            if (!QTest::qWaitFor([&] { return focusIn(window, u"messageList"_s); }))
                return false;
        }
        ui.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        return ui.waitFor([&] { return ui.sheets().withText(second); }) != nullptr;
    };
    const auto highlighted = [&](const QString &text) {
        QQuickItem *item = ui.sheets().withText(text);
        return item && item->property("highlighted").toBool();
    };

    QVERIFY(open());
    QVERIFY(highlighted(first));
    QVERIFY(!highlighted(second));
    ui.press(Qt::Key_Down);
    QTRY_VERIFY(highlighted(second));
    QVERIFY(!highlighted(first));
    ui.press(Qt::Key_Escape);
    QTRY_VERIFY(!ui.sheets().withText(second));

    QVERIFY(open());
    QVERIFY(highlighted(first));
    QVERIFY(!ui.withText(brings) && !ui.labelled(brings));
    ui.press(Qt::Key_Return);
    QVERIFY2(ui.waitFor([&] { return ui.withText(brings) ? ui.withText(brings) : ui.labelled(brings); }),
             qPrintable(brings));
}

// Where what held the keyboard goes away, the keyboard goes on to the natural control,
// always one that is shown and can be used: in the inspector floating over the chat of
// a narrow window, which keeps Tab inside it and gives the keyboard back to "Scheda" on
// Escape; after taking members out of a group; and after "Riprova ora" on the
// connecting screen, which hides while the program tries and shows again when it fails.
void TestKeyboardOnly::theKeyboardIsNeverLost()
{
    {
        QuilloApp app({ProgramFixture::unreachableSession, false});
        QQuickWindow *window = staffWorkspace(app);
        QVERIFY(window);
        const WindowDriver ui(window);
        // Too narrow for the inspector beside the chat: it floats over it.
        window->resize(800, 700);
        QVERIFY(openWithTheKeyboard(ui, u"cantiere"_s));
        QCOMPARE(app.model()->session()->state().conversations.value(app.model()->selectedConversationID()).title,
                 u"Cantiere via Roma"_s);
        QVERIFY(ui.tabTo(u"Scheda"_s));
        ui.press(Qt::Key_Return);
        QQuickItem *inspector = ui.waitFor([&] { return ui.named(u"inspector"_s); });
        QVERIFY(inspector);
        QVERIFY(ui.waitFor([&] { return ui.labelled(u"Aggiungi persone…"_s); }));
        QVERIFY(onAControl(window));

        // Tab and Shift+Tab go round inside it.
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int step = 0; step < 12; ++step) {
                ui.press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QVERIFY2(onAControl(window), qPrintable(ui.focusedName()));
                QVERIFY2(within(window->activeFocusItem(), inspector), qPrintable(ui.focusedName()));
            }
        }

        // Taken out of the group, a member's button goes: on to the next member's, and
        // after the last one to "Aggiungi persone…".
        const QList<std::pair<QString, QString>> removals{
            {u"Togli Marco Bellini dal gruppo"_s, u"Togli Paolo Rinaldi dal gruppo"_s},
            {u"Togli Sara Conti dal gruppo"_s, u"Aggiungi persone…"_s}};
        for (const auto &[remove, next] : removals) {
            QVERIFY(ui.tabTo(remove));
            ui.press(Qt::Key_Return);
            QTRY_COMPARE(ui.focusedName(), next);
            QVERIFY(onAControl(window));
            QVERIFY(showsTheRing(window));
            QTRY_VERIFY(!ui.labelled(remove));
            QCOMPARE(ui.focusedName(), next);
        }

        // Escape puts it away, the keyboard back on "Scheda", its ring shown.
        ui.press(Qt::Key_Escape);
        QTRY_VERIFY(!inspector->isVisible());
        QCOMPARE(ui.focusedName(), u"Scheda"_s);
        QVERIFY(onAControl(window));
        QVERIFY(showsTheRing(window));
    }
    {
        auto transport = std::make_shared<FakeTransport>();
        transport->refuses = true;
        QuilloApp app({connectingThrough(transport), false});
        QVERIFY(app.start());
        QQuickWindow *window = app.windows()->mainWindow();
        QVERIFY(showActive(window));
        QTRY_COMPARE(app.model()->screen(), AppModel::Screen::Connecting);
        const WindowDriver ui(window);
        QVERIFY(ui.waitFor([&] { return ui.withText(u"Riprova ora"_s); }));
        QVERIFY(ui.tabTo(u"Riprova ora"_s));

        // This attempt reaches a server that says nothing: the button hides meanwhile.
        transport->refuses = false;
        ui.press(Qt::Key_Return);
        QTRY_VERIFY(!ui.withText(u"Riprova ora"_s));
        QCOMPARE(ui.focusedName(), u"Esci dall'account"_s);
        QVERIFY(onAControl(window));
        QVERIFY(showsTheRing(window));

        // The connection drops: the countdown and the button are back, and so is the keyboard.
        QVERIFY(transport->last());
        transport->last()->drop();
        QVERIFY(ui.waitFor([&] { return ui.withText(u"Riprova ora"_s); }));
        QTRY_COMPARE(ui.focusedName(), u"Riprova ora"_s);
        QVERIFY(onAControl(window));
        QVERIFY(showsTheRing(window));
    }
}

// The react and reply buttons beside a bubble belong to the pointer: Tab passes them by
// also while the pointer rests on the message and they show.
void TestKeyboardOnly::hoverButtonsAreNoTabStops()
{
    QuilloApp app({ProgramFixture::unreachableSession, false});
    QQuickWindow *window = staffConversation(app, u"pasticceria"_s);
    QVERIFY(window);
    const WindowDriver ui(window);
    const ChatState &state = app.model()->session()->state();
    const ChatMessage newest = state.messagesIn(app.model()->selectedConversationID()).last();
    QQuickItem *bubble = ui.find([&](QQuickItem *item) {
        return item->objectName().startsWith(u"message-"_s)
               && QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name).contains(newest.text);
    });
    QVERIFY(bubble);
    QTest::mouseMove(window, QuickFinder::centre(bubble->property("frame").value<QQuickItem *>()));
    QQuickItem *react = ui.waitFor([&] { return ui.named(u"reactButton"_s); });
    QVERIFY(react);
    QTRY_COMPARE(react->opacity(), 1.0);

    QStringList reached;
    for (int step = 0; step < 40 && !reached.contains(ui.focusedName()); ++step) {
        reached.append(ui.focusedName());
        ui.press(Qt::Key_Tab);
        QVERIFY(react->isVisible());
    }
    QVERIFY2(reached.contains(u"Scheda"_s), qPrintable(reached.join(u", "_s)));
    QVERIFY2(!reached.contains(u"Reagisci"_s) && !reached.contains(u"Rispondi"_s), qPrintable(reached.join(u", "_s)));
}

void TestKeyboardOnly::aClosedSheetGivesTheRingBack_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("keyboard") << true;
    QTest::newRow("mouse") << false;
}

// A question answered "Annulla" gives the keyboard back to the control that asked it,
// which shows its ring when the keyboard asked and answered, and none after clicks, as
// a control reached with Tab or clicked does.
void TestKeyboardOnly::aClosedSheetGivesTheRingBack()
{
    QFETCH(bool, byKeyboard);
    QuilloApp app({ProgramFixture::unreachableSession, false});
    QQuickWindow *window = staffConversation(app, u"cantiere"_s);
    QVERIFY(window);
    const WindowDriver ui(window);
    QQuickItem *leave = ui.waitFor([&] { return ui.named(u"leaveGroup"_s); });
    QVERIFY(leave);
    if (byKeyboard) {
        QVERIFY(ui.tabTo(u"Esci dal gruppo"_s));
        ui.press(Qt::Key_Return);
    } else {
        QVERIFY(ui.click(leave));
    }
    QQuickItem *cancel = ui.waitFor([&] { return ui.sheets().named(u"cancelLeave"_s); });
    QVERIFY(cancel);
    if (byKeyboard)
        ui.press(Qt::Key_Escape);
    else
        QVERIFY(ui.click(cancel));

    QTRY_VERIFY(!ui.sheets().named(u"cancelLeave"_s));
    QTRY_COMPARE(window->activeFocusItem(), leave);
    QCOMPARE(showsTheRing(window), byKeyboard);
}

void TestKeyboardOnly::screensBeforeTheWorkspaceHaveTheWindowMenu_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("sign-in") << u"sign-in"_s;
    QTest::newRow("connecting") << u"connecting"_s;
    QTest::newRow("upgrade") << u"upgrade"_s;
}

// The sign-in, connecting and upgrade screens have the window's menu, with what applies
// before anyone is known: the settings and quitting.
void TestKeyboardOnly::screensBeforeTheWorkspaceHaveTheWindowMenu()
{
    QFETCH(QString, screen);
    auto transport = std::make_shared<FakeTransport>();
    transport->refuses = true;
    const SessionFactory factory = screen == u"connecting"_s ? connectingThrough(transport)
                                   : screen == u"upgrade"_s  ? refusingThisBuild()
                                                             : ProgramFixture::unreachableSession;
    QuilloApp app({factory, false});
    QVERIFY(app.start());
    if (screen == u"upgrade"_s)
        QVERIFY(AwaitTask::failureOf(app.model()->session()->signIn(DemoData::staffEmail(), DemoData::password(),
                                                                    demoServerURL())));
    const AppModel::Screen expected = screen == u"connecting"_s ? AppModel::Screen::Connecting
                                      : screen == u"upgrade"_s  ? AppModel::Screen::Upgrade
                                                                : AppModel::Screen::SignIn;
    QTRY_COMPARE(app.model()->screen(), expected);
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(showActive(window));
    const WindowDriver ui(window);

    QVERIFY(ui.waitFor([&] { return ui.labelled(u"Menu principale"_s); }));
    QVERIFY(ui.tabTo(u"Menu principale"_s));
    ui.press(Qt::Key_Return);
    QQuickItem *settings = ui.waitFor([&] { return ui.sheets().withText(u"Impostazioni…"_s); });
    QVERIFY(settings);
    QVERIFY(ui.sheets().withText(u"Esci da Quillo"_s));
    for (const QString &absent : {u"Invita cliente…"_s, u"Nuovo gruppo…"_s, u"Cerca conversazioni"_s})
        QVERIFY2(!ui.sheets().withText(absent), qPrintable(absent));
    QVERIFY(settings->property("highlighted").toBool());
    ui.press(Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return app.windows()->settingsWindow() != nullptr; }));
}

void TestKeyboardOnly::linksOpenedAndCopiedWithTheKeyboard_data()
{
    QTest::addColumn<QString>("conversation");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("text");
    // The link chosen in a submenu of all the message's links; empty: the message's one link.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QUrl>("opened");
    // As the message writes it.
    QTest::addColumn<QString>("copied");
    QTest::addRow("one link") << u"Ferramenta Galli"_s << QString()
                              << u"magazzino@ferramentagalli.example va benissimo."_s << QString()
                              << QUrl(u"mailto:magazzino@ferramentagalli.example"_s)
                              << u"magazzino@ferramentagalli.example"_s;
    const QString two = u"Il preventivo è su https://orvel.example/preventivi e le foto su www.orvel.example/foto."_s;
    QTest::addRow("several links") << u"Studio Conti"_s << two << two << u"www.orvel.example/foto"_s
                                   << QUrl(u"http://www.orvel.example/foto"_s) << u"www.orvel.example/foto"_s;
}

// The links of a message are opened and copied from its menu: "Apri il link" and "Copia
// il link", or a submenu of each listing the links when there are several.
void TestKeyboardOnly::linksOpenedAndCopiedWithTheKeyboard()
{
    QFETCH(QString, conversation);
    QFETCH(QString, sent);
    QFETCH(QString, text);
    QFETCH(QString, chosen);
    QFETCH(QUrl, opened);
    QFETCH(QString, copied);
    QuilloApp app({{}, false});
    QQuickWindow *window = staffWorkspace(app);
    QVERIFY(window);
    AppModel &model = *app.model();
    const WindowDriver ui(window);
    const QString id = ProgramFixture::conversationTitled(model.session()->state(), conversation);
    QVERIFY(!id.isEmpty());
    model.setSelectedConversationID(id);
    if (!sent.isEmpty())
        model.session()->sendMessage(sent, id);

    // Up through the messages to the one with the links, and its menu.
    QQuickItem *field = ui.waitFor([&] { return ui.named(u"composerField"_s); });
    QVERIFY(field);
    field->forceActiveFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(focusIn(window, u"messageList"_s));
    for (int step = 0; step < 10 && !ui.focusedName().contains(text); ++step)
        ui.press(Qt::Key_Up);
    QVERIFY2(ui.focusedName().contains(text), qPrintable(ui.focusedName()));
    const auto choose = [&](const QString &command) {
        ui.press(Qt::Key_Menu);
        if (!highlight(ui, command))
            return false;
        if (!chosen.isEmpty()) {
            ui.press(Qt::Key_Right);
            if (!highlight(ui, chosen))
                return false;
        }
        ui.press(Qt::Key_Return);
        return true;
    };

    m_opened.clear();
    QVERIFY(choose(u"Apri il link"_s));
    QTRY_COMPARE(m_opened, QList<QUrl>{opened});
    QTRY_VERIFY(focusIn(window, u"messageList"_s));

    QGuiApplication::clipboard()->clear();
    QVERIFY(choose(u"Copia il link"_s));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), copied);
}

QUILLO_PROGRAM_TEST_MAIN(TestKeyboardOnly)

#include "tst_keyboardonly.moc"
