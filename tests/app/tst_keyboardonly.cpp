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

// Moves the menu's highlight down to the item showing `text`; false when it never gets
// there.
bool highlight(const WindowDriver &ui, const QString &text)
{
    QQuickItem *item = ui.waitFor([&] { return ui.sheets().withText(text); });
    for (int step = 0; item && step < 15 && !item->property("highlighted").toBool(); ++step)
        ui.press(Qt::Key_Down);
    return item && item->property("highlighted").toBool();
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
