// Every screen of the program as a screen reader meets it: each text a sighted user
// reads is heard, each control has a name, and nothing hidden is announced.

#include "AccessibleAudit.h"
#include "NotificationLog.h"
#include "AwaitTask.h"
#include "FakeTransport.h"
#include "ProgramFixture.h"
#include "QuilloApp.h"
#include "WindowDriver.h"
#include "model/AppModel.h"
#include "platform/PasswordFieldAccessible.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

using ProgramFixture::conversationTitled;

namespace {

// Every screen is read with the screen reader on from the start, and switched on once
// the screen shows, as when Orca starts after the program.
const char *readerStart(bool late)
{
    return late ? "screen reader started late" : "screen reader from the start";
}

// Gives a test that has no other column its two rows, the reader on from the start and then
// started late.
void addReaderStarts()
{
    QTest::addColumn<bool>("late");
    for (const bool late : {false, true})
        QTest::newRow(readerStart(late)) << late;
}

void collectShown(QAccessibleInterface *node, QList<QAccessibleInterface *> &nodes)
{
    // An invisible node ends the walk there, so its children are not collected even if their own
    // state says visible. A node is added before its children, which gives the depth-first order.
    if (!node || !node->isValid() || node->state().invisible)
        return;
    nodes.append(node);
    for (int i = 0; i < node->childCount(); ++i)
        collectShown(node->child(i), nodes);
}

// The nodes the window shows, depth first: one not shown is passed over with all it holds.
QList<QAccessibleInterface *> shownNodes(QQuickWindow *window)
{
    QList<QAccessibleInterface *> nodes;
    collectShown(QAccessible::queryAccessibleInterface(window), nodes);
    return nodes;
}

} // namespace

// Each test row runs against a program of its own, which init() starts and cleanup() destroys. The
// usual course of a test is: for a late row, restart with the reader off; bring the screen to the
// state wanted; for a late row, turn the reader on; then settle and read the accessibility tree.
// Anything taken from the windows belongs to the program running at that moment, so a WindowDriver
// is made after any restart.
class TestAccessibility : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // What would reach the desktop's browser or mail program.
    void openLink(const QUrl &link) { m_opened.append(link); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void signIn_data();
    void signIn();
    void workspace_data();
    void workspace();
    void clientHome_data();
    void clientHome();
    void settings_data();
    void settings();
    void screenReaderStartedLate();
    void connecting_data();
    void connecting();
    void onlyTheKeyboardsItemIsFocused_data();
    void onlyTheKeyboardsItemIsFocused();
    void scrollBarOnlyWhileDrawn_data();
    void scrollBarOnlyWhileDrawn();
    void chatInScreenOrder_data();
    void chatInScreenOrder();
    void sidebarInScreenOrder_data();
    void sidebarInScreenOrder();
    void authorHeardAsShown_data();
    void authorHeardAsShown();
    void passwordsStaySecret_data();
    void passwordsStaySecret();
    void fieldsNamedByTheirLabel_data();
    void fieldsNamedByTheirLabel();
    void linksAreTheMessagesOwn_data();
    void linksAreTheMessagesOwn();
    void errorsAreHeard_data();
    void errorsAreHeard();
    void everyErrorPlaceIsHeard_data();
    void everyErrorPlaceIsHeard();
    void messagesFromTheOthersAreHeard();
    void searchResultIsHeard();
    void connectionLossAndReturnAreHeard();
    void sidebarRowsSayWhatTheyShow();
    void replyingIsHeard();
    void passwordKeysEchoedAsBullets_data();
    void passwordKeysEchoedAsBullets();
    void signInSaysWhatEachIs_data();
    void signInSaysWhatEachIs();
    void messageMenuSaysWhatEachIs_data();
    void messageMenuSaysWhatEachIs();

private:
    // Asks the running program each time, because a restart replaces the window and a kept pointer
    // would be left dangling.
    QQuickWindow *mainWindow() const { return m_app->windows()->mainWindow(); }
    bool demo(Role role);
    // The client's demonstration on the client home, its one conversation.
    bool clientHomeDemo();
    // Starts the program anew with the screen reader off: a test turns it on once the
    // windows exist, as when Orca starts after the program.
    void restartWithoutScreenReader();
    // Lets the window lay out and take in its latest changes.
    static void settle(QQuickWindow *window);
    // A client's conversation, with `sent` more messages of one's own: its message list.
    QQuickItem *longConversation(int sent);
    // Lets the window settle, then reads it.
    static QStringList audit(QQuickWindow *window);

    // Reset before another program takes its place, so that two never run side by side.
    std::unique_ptr<QuilloApp> m_app;
    // Filled by openLink() in the order the links are opened. It outlives a single row, so a test
    // that compares it clears it first.
    QList<QUrl> m_opened;
};

// Shared by setup and teardown, so that the handlers removed are exactly those that were set.
const QStringList linkSchemes{u"http"_s, u"https"_s, u"mailto"_s};

void TestAccessibility::initTestCase()
{
    // The reader counts as running before the first program is made; a late row turns it off again
    // for its own program.
    QAccessible::setActive(true);
    // The tests find controls by their Italian labels and compare Italian texts, so the locale is
    // set before any program starts.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Qt calls the handler by its name, so openLink() has to remain a slot that takes a QUrl. With
    // the handlers in place no browser or mail program is started.
    for (const QString &scheme : linkSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "openLink");
}

void TestAccessibility::cleanupTestCase()
{
    // The handlers point to this object, so they are removed before it goes away.
    for (const QString &scheme : linkSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void TestAccessibility::init()
{
    // Runs before each row of each test, not once for a test, and again from
    // restartWithoutScreenReader().
    m_app = std::make_unique<QuilloApp>(QuilloApp::Options{ProgramFixture::unreachableSession, false});
    QVERIFY(m_app->start());
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
}

void TestAccessibility::cleanup()
{
    // The program goes first, with its windows. The reader is then turned on again because a late
    // row that fails early leaves it off, and the next init() would start without it.
    m_app.reset();
    QAccessible::setActive(true);
}

// Reports failure by its result, so that the caller's QVERIFY ends the test; a QVERIFY in here
// could only leave the helper. It waits for the workspace because the demonstration having started
// does not by itself mean the screen has changed.
bool TestAccessibility::demo(Role role)
{
    if (AwaitTask::failureOf(m_app->model()->startDemo(role)))
        return false;
    if (!QTest::qWaitFor([&] { return m_app->model()->screen() == AppModel::Screen::Workspace; }))
        return false;
    // A fixed size gives the tests the same room for rows and messages, which matters to those
    // that look for a message in sight or a list longer than its view.
    mainWindow()->resize(1180, 760);
    return QTest::qWaitForWindowExposed(mainWindow());
}

bool TestAccessibility::clientHomeDemo()
{
    if (!demo(Role::Client))
        return false;
    // The seeded group makes two conversations: leaving it leaves the client home.
    AppModel *model = m_app->model();
    // The group must be looked up before it is left, since its id comes from the session's state.
    const QString group = conversationTitled(model->session()->state(), u"Cantiere via Roma"_s);
    if (AwaitTask::failureOf(model->session()->leaveGroup(group)))
        return false;
    return QTest::qWaitFor([&] { return model->screen() == AppModel::Screen::ClientHome; });
}

void TestAccessibility::restartWithoutScreenReader()
{
    // The old program is gone before the reader is turned off, and init() makes the new windows
    // only afterwards, so none of them is made with the reader on. Pointers into the old window
    // are invalid from here on.
    m_app.reset();
    QAccessible::setActive(false);
    init();
}

QQuickItem *TestAccessibility::longConversation(int sent)
{
    AppModel *model = m_app->model();
    const QString id = conversationTitled(model->session()->state(), u"Edilizia Rinaldi S.r.l."_s);
    // Without such a conversation nothing is sent, and the caller sees the null list.
    if (id.isEmpty())
        return nullptr;
    model->setSelectedConversationID(id);
    // The messages are numbered from 1 and end in a full stop, so a search for "numero 4." does
    // not also match "numero 40.".
    for (int i = 1; i <= sent; ++i)
        model->session()->sendMessage(u"Aggiornamento numero %1."_s.arg(i), id);
    const WindowDriver ui(mainWindow());
    return ui.waitFor([&] { return ui.named(u"messageList"_s); });
}

void TestAccessibility::settle(QQuickWindow *window)
{
    // The first wait lets pending layout work finish; the 50 ms after it let the event loop run
    // what that layout has queued.
    QQuickTest::qWaitForPolish(window);
    QTest::qWait(50);
}

QStringList TestAccessibility::audit(QQuickWindow *window)
{
    // With the keyboard in it, as the user has it.
    window->requestActivate();
    // A window that never becomes active is reported as a problem of its own, so the caller's
    // message tells it apart from faults in the tree.
    if (!QTest::qWaitForWindowActive(window))
        return {u"the window never took the keyboard"_s};
    settle(window);
    // The problems come back as a list and not as a failure, so a test can print them all
    // together, one on each line.
    return AccessibleAudit::problems(window);
}

void TestAccessibility::signIn_data()
{
    // `mode` is the label of the control that brings up the form, and `advanced` says whether the
    // fold below it is opened as well.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<bool>("late");
    // Four states of the form under two reader starts make eight rows. The start is part of the
    // row's name, which keeps the names distinct.
    for (const bool late : {false, true}) {
        QTest::addRow("sign in, %s", readerStart(late)) << u"Accedi"_s << false << late;
        QTest::addRow("request an account, %s", readerStart(late)) << u"Nuova richiesta"_s << false << late;
        QTest::addRow("redeem an invitation, %s", readerStart(late)) << u"Ho un invito"_s << false << late;
        QTest::addRow("advanced options, %s", readerStart(late)) << u"Accedi"_s << true << late;
    }
}

void TestAccessibility::signIn()
{
    QFETCH(QString, mode);
    QFETCH(bool, advanced);
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    WindowDriver ui(mainWindow());
    QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(mode); })));
    if (advanced)
        QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(u"Opzioni avanzate"_s); })));
    // The form is already built and unfolded when the reader comes on, so its items have to become
    // readable after the fact.
    if (late)
        QAccessible::setActive(true);
    const QStringList problems = audit(mainWindow());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestAccessibility::workspace_data()
{
    QTest::addColumn<QString>("conversation");
    // A key that workspace() compares word for word, not a text on the screen; a key unknown there
    // opens nothing. An empty one asks for the plain screen.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("late");
    for (const bool late : {false, true}) {
        const char *reader = readerStart(late);
        QTest::addRow("nothing chosen, %s", reader) << QString() << QString() << false << late;
        QTest::addRow("a client, %s", reader) << u"Edilizia Rinaldi S.r.l."_s << QString() << false << late;
        QTest::addRow("a group, %s", reader) << u"Cantiere via Roma"_s << QString() << false << late;
        QTest::addRow("a client, offline, %s", reader) << u"Edilizia Rinaldi S.r.l."_s << QString() << true << late;
        QTest::addRow("invitation sheet, %s", reader) << QString() << u"invite"_s << false << late;
        QTest::addRow("group editor, %s", reader) << QString() << u"group"_s << false << late;
        QTest::addRow("primary menu, %s", reader) << QString() << u"primary menu"_s << false << late;
        QTest::addRow("a message's menu, %s", reader) << u"Cantiere via Roma"_s << u"message menu"_s << false
                                                      << late;
        QTest::addRow("the pointer over a message, %s", reader)
            << u"Cantiere via Roma"_s << u"hover"_s << false << late;
    }
}

void TestAccessibility::workspace()
{
    QFETCH(QString, conversation);
    QFETCH(QString, sheet);
    QFETCH(bool, offline);
    QFETCH(bool, late);
    // This comes before the demonstration is started, because the restart throws away the program
    // and any session in it.
    if (late)
        restartWithoutScreenReader();
    QVERIFY(demo(Role::Staff));
    AppModel *model = m_app->model();
    const WindowDriver ui(mainWindow());
    if (!conversation.isEmpty()) {
        const QString id = conversationTitled(model->session()->state(), conversation);
        // An empty id means that no conversation has this title. Checked here, it fails the row at
        // once and does not leave it auditing a screen with nothing chosen.
        QVERIFY(!id.isEmpty());
        model->setSelectedConversationID(id);
        // The inspector is opened too, so the audit covers the details beside the chat and not the
        // messages alone.
        model->setShowsInspector(true);
    }
    if (sheet == u"invite")
        model->presentInvite();
    else if (sheet == u"group")
        model->setNewGroupRequested(true);
    else if (sheet == u"primary menu")
        QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(u"Menu principale"_s); })));
    else if (sheet == u"message menu" || sheet == u"hover") {
        // A message in sight, not one the list keeps ready beyond its edge.
        QQuickItem *list = ui.waitFor([&] { return ui.named(u"messageList"_s); });
        QVERIFY(list);
        // The list's bounds are taken in scene coordinates, the ones the items' centres are
        // compared in. A message counts as in sight when its centre lies inside, even if part of
        // it is cut off.
        const QRectF shown = list->mapRectToScene(list->boundingRect());
        QQuickItem *message = ui.waitFor([&] {
            return ui.find([&](QQuickItem *item) {
                return item->objectName().startsWith(u"message-"_s) && shown.contains(QuickFinder::centre(item));
            });
        });
        QVERIFY(message);
        if (sheet == u"hover") {
            // The pointer goes to the centre of the item in the row's `frame` property, which may
            // lie elsewhere than the centre of the row. The reply button turning up shows that the
            // hover was noticed.
            QTest::mouseMove(mainWindow(), QuickFinder::centre(message->property("frame").value<QQuickItem *>()));
            QVERIFY(ui.waitFor([&] { return ui.named(u"replyButton"_s); }));
            // Let the buttons fade in.
            QTest::qWait(300);
        } else {
            // The menu is opened at a point in sight; a click at a message outside the list's view
            // would land on something else or on nothing.
            QTest::mouseClick(mainWindow(), Qt::RightButton, Qt::NoModifier, QuickFinder::centre(message));
        }
    }
    if (offline) {
        // The session stops last, after the conversation and its panels were opened while it still
        // ran. The text then shows that the screen has taken in the loss.
        model->session()->stop();
        QVERIFY(ui.waitFor([&] { return ui.withText(u"Non collegato al server."_s); }));
    }
    if (!sheet.isEmpty() && sheet != u"hover") {
        // Qt Quick Controls place an open popup's content in the scene inside an item of this
        // class, so finding one shows that the sheet or menu is really up. Hovering opens no popup
        // and is left out.
        const auto isPopup = [](QQuickItem *item) { return item->inherits("QQuickPopupItem"); };
        QVERIFY(ui.waitFor([&] { return ui.sheets().find(isPopup); }));
        // Let the opening animation end.
        QTest::qWait(300);
    }
    if (late)
        QAccessible::setActive(true);
    const QStringList problems = audit(mainWindow());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestAccessibility::clientHome_data()
{
    addReaderStarts();
}

void TestAccessibility::clientHome()
{
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    // The group has been left and the client home shows before a late reader comes on, so the
    // change of screen happens without it.
    QVERIFY(clientHomeDemo());
    if (late)
        QAccessible::setActive(true);
    const QStringList problems = audit(mainWindow());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestAccessibility::settings_data()
{
    // The label of the tab to click; empty stays on the one the window opens with.
    QTest::addColumn<QString>("tab");
    QTest::addColumn<bool>("late");
    for (const bool late : {false, true}) {
        QTest::addRow("general, %s", readerStart(late)) << QString() << late;
        QTest::addRow("notifications, %s", readerStart(late)) << u"Notifiche"_s << late;
        QTest::addRow("account, %s", readerStart(late)) << u"Account"_s << late;
    }
}

void TestAccessibility::settings()
{
    QFETCH(QString, tab);
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    QVERIFY(demo(Role::Staff));
    m_app->model()->showSettings();
    QQuickWindow *window = nullptr;
    // The window is not there as soon as it is asked for, so the condition stores the pointer on
    // each try and ends once it is set.
    QVERIFY(QTest::qWaitFor([&] { return (window = m_app->windows()->settingsWindow()) != nullptr; }));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    WindowDriver ui(window);
    if (!tab.isEmpty())
        QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(tab); })));
    if (late)
        QAccessible::setActive(true);
    // The settings window is the one read here; the main window stays open behind it.
    const QStringList problems = audit(window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// A screen reader started after the windows are made (the bus answers late, or the user
// turns it on later) reads them as one there from the start does.
void TestAccessibility::screenReaderStartedLate()
{
    // Unlike the rows of the other tests, this one has two windows and an open sheet standing when
    // the reader starts.
    restartWithoutScreenReader();
    QVERIFY(demo(Role::Staff));
    m_app->model()->presentInvite();
    const WindowDriver ui(mainWindow());
    QVERIFY(ui.waitFor([&] { return ui.named(u"inviteCompany"_s); }));
    m_app->model()->showSettings();
    QQuickWindow *settings = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (settings = m_app->windows()->settingsWindow()) != nullptr; }));
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    // Let the sheet's opening animation end.
    QTest::qWait(300);

    // One switch has to serve both windows, so neither is built again or reopened between here and
    // the audits.
    QAccessible::setActive(true);
    // audit() activates the window it reads, so the two are taken in turn and each has the
    // keyboard while it is read.
    for (QQuickWindow *window : {mainWindow(), settings}) {
        const QStringList problems = audit(window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
}

void TestAccessibility::connecting_data()
{
    addReaderStarts();
}

// While a restored sign-in waits for the server, the spinner says what is under way.
void TestAccessibility::connecting()
{
    QFETCH(bool, late);
    // The program init() made is dropped for one with another session.
    // restartWithoutScreenReader() would not do, as it goes through init() and its session.
    m_app.reset();
    QAccessible::setActive(!late);
    auto transport = std::make_shared<FakeTransport>();
    // Set before the program starts, so that the first attempt to connect already meets it and the
    // screen stays on the connecting stage while it is read.
    transport->refuses = true;
    m_app = std::make_unique<QuilloApp>(QuilloApp::Options{
        [transport](const ClientInfo &clientInfo) { return ProgramFixture::restoredSession(transport, clientInfo); },
        false});
    QVERIFY(m_app->start());
    QTRY_COMPARE(m_app->model()->screen(), AppModel::Screen::Connecting);
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
    if (late)
        QAccessible::setActive(true);
    const QStringList problems = audit(mainWindow());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QStringList spinners;
    for (QAccessibleInterface *node : shownNodes(mainWindow())) {
        // Busy tells the spinner from a progress bar that shows a measured amount.
        if (node->role() == QAccessible::ProgressBar && node->state().busy)
            spinners.append(node->text(QAccessible::Name));
    }
    // The comparison is with the whole list, so a second spinner, a nameless one or none at all
    // fails the test.
    QCOMPARE(spinners, QStringList{u"Collegamento in corso"_s});
}

void TestAccessibility::onlyTheKeyboardsItemIsFocused_data()
{
    // Where the keyboard goes: the message field, a message, or a button of the chat's bar.
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("late");
    for (const bool late : {false, true}) {
        // Three places under two reader starts make six rows; the place's text doubles as the key
        // that the test compares.
        for (const char *place : {"the message field", "a message", "the chat's bar"})
            QTest::addRow("%s, %s", place, readerStart(late)) << QString::fromLatin1(place) << late;
    }
}

// The bar over the chat, the panel around the message field and the list of messages
// hold the keyboard's item, and none of them is heard as focused with it.
void TestAccessibility::onlyTheKeyboardsItemIsFocused()
{
    QFETCH(QString, place);
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    QVERIFY(demo(Role::Staff));
    mainWindow()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
    AppModel *model = m_app->model();
    model->setSelectedConversationID(conversationTitled(model->session()->state(), u"Edilizia Rinaldi S.r.l."_s));
    const WindowDriver ui(mainWindow());
    QQuickItem *field = ui.waitFor([&] { return ui.named(u"composerField"_s); });
    QVERIFY(field);
    // Each row starts from the message field. Shift+Tab leads from there back into the messages,
    // and tabTo() goes on until it reaches the search button.
    field->forceActiveFocus(Qt::TabFocusReason);
    if (place == u"a message")
        ui.press(Qt::Key_Tab, Qt::ShiftModifier);
    else if (place == u"the chat's bar")
        QVERIFY(ui.tabTo(u"Cerca nella chat"_s));
    if (late)
        QAccessible::setActive(true);
    settle(mainWindow());
    // The innermost item with the keyboard. The panels and lists around it may have focus within
    // their scope, and these are what must not be heard as focused.
    QQuickItem *keyboard = mainWindow()->activeFocusItem();
    QVERIFY(keyboard);
    // Makes sure the row is where it claims to be: the keyboard is on the field in the first place
    // and has left it in the other two.
    QCOMPARE(keyboard == field, place == u"the message field");

    QStringList focused;
    for (QAccessibleInterface *node : shownNodes(mainWindow())) {
        // The window's own node is not counted. The role goes in as its number beside the name, so
        // a failure shows which nodes claimed the focus.
        if (node->state().focused && node->object() != mainWindow())
            focused.append(u"%1 \"%2\""_s.arg(node->role()).arg(node->text(QAccessible::Name)));
    }
    QAccessibleInterface *expected = QAccessible::queryAccessibleInterface(keyboard);
    QVERIFY(expected);
    // Built the same way as the entries above. Equal lists mean that exactly one node is focused
    // and that it is the keyboard's item.
    const QStringList only{u"%1 \"%2\""_s.arg(expected->role()).arg(expected->text(QAccessible::Name))};
    QVERIFY2(focused == only, qPrintable(focused.join(u", "_s)));
}

void TestAccessibility::scrollBarOnlyWhileDrawn_data()
{
    addReaderStarts();
}

// A list longer than it shows has a scroll bar while it moves; once the bar has faded
// out, a screen reader no longer meets it either.
void TestAccessibility::scrollBarOnlyWhileDrawn()
{
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    QVERIFY(demo(Role::Staff));
    QQuickItem *list = longConversation(40);
    QVERIFY(list);
    const WindowDriver ui(mainWindow());
    // Forty messages are expected to fill more than twice the list's height. The wait is needed
    // because the list works out its content height as it lays out rows.
    QTRY_VERIFY(list->property("contentHeight").toReal() > 2 * list->height());
    if (late)
        QAccessible::setActive(true);
    // How many scroll bars a screen reader meets, and whether any would take the keyboard.
    bool focusable = false;
    // Each call settles and reads the window anew, so it can be polled. `focusable` is not reset
    // between calls: once any bar that takes the keyboard has been met, it stays true.
    const auto scrollBars = [&] {
        settle(mainWindow());
        const QList<QAccessibleInterface *> nodes = shownNodes(mainWindow());
        return int(std::count_if(nodes.cbegin(), nodes.cend(), [&](QAccessibleInterface *node) {
            const bool bar = node->role() == QAccessible::ScrollBar;
            focusable = focusable || (bar && node->state().focusable);
            return bar;
        }));
    };
    // Other lists may have bars of their own, so the one inside the message list is picked.
    QQuickItem *bar = ui.find([&](QQuickItem *item) { return item->inherits("QQuickScrollBar") && list->isAncestorOf(item); });
    QVERIFY(bar);
    // While the list moves, the bar shows (the list makes it active so).
    bar->setProperty("active", true);
    // The count covers the whole window, so 1 also means that no other list shows a bar at rest.
    QTRY_COMPARE(scrollBars(), 1);
    QVERIFY(!focusable);
    // Once the list rests, it fades out.
    bar->setProperty("active", false);
    // The bar leaves the tree only when its fade has ended, hence the longer limit of five
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(scrollBars(), 0, 5000);
}

namespace {

// One row as it is read: its accessible name, and its top edge in scene coordinates, so that rows
// under different parents can be compared.
struct ReadRow {
    QString name;
    qreal y = 0;
};

// The rows of the message list in the order a screen reader reads them, with the height
// at which each stands in the window.
void readRows(QAccessibleInterface *node, const QQuickItem *rowsItem, QList<ReadRow> &rows)
{
    if (!node || !node->isValid() || node->state().invisible)
        return;
    // The cast gives null for nodes that stand for no item, such as the window's; those are just
    // passed through on the way down.
    auto *item = qobject_cast<QQuickItem *>(node->object());
    // The first node met below `rowsItem` stands for a whole row and is not entered. Its links or
    // badges would otherwise count as rows and upset the comparison of heights.
    if (item && rowsItem->isAncestorOf(item)) {
        rows.append({node->text(QAccessible::Name), item->mapToScene(QPointF(0, 0)).y()});
        return;
    }
    for (int i = 0; i < node->childCount(); ++i)
        readRows(node->child(i), rowsItem, rows);
}

// The rows under `rowsItem` in the order a screen reader reads the window.
QList<ReadRow> readRows(QQuickWindow *window, const QQuickItem *rowsItem)
{
    // Starts from the window and not from the list, so the order found is the one in which the
    // whole tree is walked.
    QList<ReadRow> rows;
    readRows(QAccessible::queryAccessibleInterface(window), rowsItem, rows);
    return rows;
}

// Where the reading order and the screen part ways, or nothing.
QString outOfOrder(const QList<ReadRow> &rows)
{
    // Compares each row with the one read before it and reports the first that is not lower. Tops
    // at 100, 160 and 130 give the third row, read after the second. Equal heights count as wrong
    // too, as two rows cannot share a place. A list of one row or none passes, so a caller that
    // needs rows checks for them separately.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        if (rows.at(i).y <= rows.at(i - 1).y)
            return u"\"%1\" (at %2) is read after \"%3\" (at %4)"_s.arg(rows.at(i).name).arg(rows.at(i).y).arg(
                rows.at(i - 1).name).arg(rows.at(i - 1).y);
    }
    return {};
}

} // namespace

void TestAccessibility::chatInScreenOrder_data()
{
    addReaderStarts();
}

// The chat is read as it is seen, top to bottom: the start of the conversation, each
// day's label before that day's messages, the unread divider at its place; also after
// the list has made, kept and reused its rows through a long conversation.
void TestAccessibility::chatInScreenOrder()
{
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    QVERIFY(demo(Role::Staff));
    // The walk through the messages below is done with keys, which need an active window.
    mainWindow()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
    constexpr int sent = 40;
    QQuickItem *list = longConversation(sent);
    QVERIFY(list);
    const WindowDriver ui(mainWindow());
    // The item that a list view puts its rows into, and that moves as it scrolls. It is fetched
    // once and stays the same while rows come and go.
    const auto *rowsItem = list->property("contentItem").value<QQuickItem *>();
    QVERIFY(ui.waitFor([&] { return ui.named(u"composerField"_s); }));
    if (late)
        QAccessible::setActive(true);
    // Settles before each reading, so that rows just made or reused by the scrolling are in place
    // when their heights are taken.
    const auto rows = [&] {
        settle(mainWindow());
        return readRows(mainWindow(), rowsItem);
    };
    // Once the list has laid out its latest rows: it puts them in order in the turn
    // after it makes them.
    QString problem;
    // The text is kept while the condition is tried again, so a timeout reports the last disorder
    // found.
    QTRY_VERIFY2((problem = outOfOrder(rows())).isEmpty(), qPrintable(problem));

    // From the message field up into the messages, on the newest, and up to the oldest.
    ui.named(u"composerField"_s)->forceActiveFocus();
    ui.press(Qt::Key_Tab, Qt::ShiftModifier);
    // Fifty presses: one for each of the forty messages sent and ten for the ones that were there
    // before. Those left over at the oldest message are expected to change nothing.
    for (int i = 0; i < sent + 10; ++i)
        ui.press(Qt::Key_Up);
    const QList<ReadRow> atTop = rows();
    // An empty reading would pass the order check and crash on first().
    QVERIFY(!atTop.isEmpty());
    // The start of the conversation is a row without a message of its own, so this also shows that
    // it is read, and read before the oldest message.
    QCOMPARE(atTop.first().name, u"Inizio della conversazione"_s);
    problem = outOfOrder(atTop);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // And back down to the newest.
    for (int i = 0; i < sent + 10; ++i)
        ui.press(Qt::Key_Down);
    const QList<ReadRow> atBottom = rows();
    // The newest of them; a reply from the other side may have come after it.
    QVERIFY(std::any_of(atBottom.cbegin(), atBottom.cend(), [&](const ReadRow &row) {
        // The row's name has more in it than the text, such as the author, so the text is looked
        // for inside it. The full stop makes it the fortieth and no other.
        return row.name.contains(u"Aggiornamento numero %1."_s.arg(sent));
    }));
    problem = outOfOrder(atBottom);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestAccessibility::sidebarInScreenOrder_data()
{
    addReaderStarts();
}

// The conversations are read as the sidebar lists them, also once a message has moved
// one from the bottom of the list to its top.
void TestAccessibility::sidebarInScreenOrder()
{
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    QVERIFY(demo(Role::Staff));
    AppModel *model = m_app->model();
    const WindowDriver ui(mainWindow());
    QQuickItem *list = ui.waitFor([&] { return ui.named(u"conversationList"_s); });
    QVERIFY(list);
    // Rows are told from the rest of the sidebar by lying under this item, as in the chat.
    const auto *rowsItem = list->property("contentItem").value<QQuickItem *>();
    if (late)
        QAccessible::setActive(true);
    const auto rows = [&] {
        settle(mainWindow());
        return readRows(mainWindow(), rowsItem);
    };
    QString problem;
    // The order is checked before anything moves, so that a failure further down can be put down
    // to the move.
    QTRY_VERIFY2((problem = outOfOrder(rows())).isEmpty(), qPrintable(problem));

    const QString last = conversationTitled(model->session()->state(), u"Officina Marchetti"_s);
    QVERIFY(!last.isEmpty());
    // The message goes through the session and not the screen, so the conversation is moved
    // without being opened.
    model->session()->sendMessage(u"Buongiorno, vi scrivo per il preventivo."_s, last);
    // Waits for the move itself, since the old order is a correct one too and would pass the check
    // below. The empty case is tested first because first() needs a row.
    QTRY_VERIFY(!rows().isEmpty() && rows().first().name == u"Officina Marchetti"_s);
    QTRY_VERIFY2((problem = outOfOrder(rows())).isEmpty(), qPrintable(problem));
}

void TestAccessibility::authorHeardAsShown_data()
{
    addReaderStarts();
}

// A client sees the firm's name after a staff member's ("Giulia Ferraris · Orvel"), and
// hears the message's author just so.
void TestAccessibility::authorHeardAsShown()
{
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    QVERIFY(clientHomeDemo());
    const WindowDriver ui(mainWindow());
    QVERIFY(ui.waitFor([&] { return ui.named(u"messageList"_s); }));
    if (late)
        QAccessible::setActive(true);
    settle(mainWindow());

    // Each author line shown, with what is heard of its message.
    QList<std::pair<QString, QString>> lines;
    // The search serves as a walk over the items: its condition gathers what it needs and returns
    // false, so it does not stop at a match.
    ui.find([&](QQuickItem *item) {
        // Only a direct child is taken for the author line, so that a line of the same name deeper
        // in the message is not mistaken for it. Messages that have none, or hide it, are skipped.
        const auto *line = item->objectName().startsWith(u"message-"_s)
                               ? item->findChild<QQuickItem *>(u"authorLine"_s, Qt::FindDirectChildrenOnly)
                               : nullptr;
        if (line && line->isVisible())
            lines.append({line->property("text").toString(),
                          QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name)});
        return false;
    });
    // Without at least one line carrying the firm's name, the loop below could pass on other
    // authors alone or on an empty list.
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(),
                        [](const auto &line) { return line.first == u"Giulia Ferraris · Orvel"_s; }));
    // The name must begin with the line exactly as shown, followed by a colon and a space, with
    // the rest of the message after it.
    for (const auto &[shown, heard] : std::as_const(lines))
        QVERIFY2(heard.startsWith(shown + u": "_s), qPrintable(heard));
}

namespace {

// Every text a node gives assistive technology: its name, description and value, and
// through its text interface the whole text and each character, word and line of it.
QStringList everythingSaid(QAccessibleInterface *node)
{
    // Nodes without a text interface give just these three; the list may hold empty strings, which
    // do no harm to a search.
    QStringList said{node->text(QAccessible::Name), node->text(QAccessible::Description),
                     node->text(QAccessible::Value)};
    if (QAccessibleTextInterface *text = node->textInterface()) {
        const int count = text->characterCount();
        said.append(text->text(0, count));
        // The offset after the last character is asked for too, as the caret can stand there. Nine
        // characters make ten offsets, and with five boundaries and three questions at each that
        // is 150 texts.
        for (int offset = 0; offset <= count; ++offset) {
            for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                        QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                                        QAccessible::NoBoundary}) {
                int start = 0;
                int end = 0;
                said.append(text->textAtOffset(offset, boundary, &start, &end));
                said.append(text->textBeforeOffset(offset, boundary, &start, &end));
                said.append(text->textAfterOffset(offset, boundary, &start, &end));
            }
        }
    }
    return said;
}

void collectSaid(QAccessibleInterface *node, QStringList &said)
{
    // Invisible nodes are read as well, unlike in collectShown(): a client of the accessibility
    // bus can ask them for their text even if a screen reader would skip them.
    if (!node || !node->isValid())
        return;
    said.append(everythingSaid(node));
    for (int i = 0; i < node->childCount(); ++i)
        collectSaid(node->child(i), said);
}

} // namespace

void TestAccessibility::passwordsStaySecret_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("late");
    for (const bool late : {false, true}) {
        for (const QString &mode : {u"Accedi"_s, u"Nuova richiesta"_s, u"Ho un invito"_s})
            QTest::addRow("%s, %s", qPrintable(mode), readerStart(late)) << mode << late;
    }
}

// Nothing on the session's accessibility bus reads a typed password: each field that
// hides it gives a bullet for each character, and says what it is.
void TestAccessibility::passwordsStaySecret()
{
    QFETCH(QString, mode);
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    mainWindow()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
    const WindowDriver ui(mainWindow());
    QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(mode); })));
    settle(mainWindow());
    QList<QQuickItem *> fields;
    ui.find([&](QQuickItem *item) {
        // Zero is the normal echo mode, in which the text shows as typed; any other value hides it
        // in some way.
        if (item->inherits("QQuickTextInput") && item->property("echoMode").toInt() != 0)
            fields.append(item);
        return false;
    });
    // The sign-in form has a single password, while the other two forms ask for it a second time.
    // The count also guards against a form whose fields were not found.
    QCOMPARE(fields.size(), mode == u"Accedi"_s ? 1 : 2);
    const QString secret = u"Segreto42"_s;
    for (QQuickItem *field : std::as_const(fields)) {
        field->forceActiveFocus(Qt::TabFocusReason);
        ui.type(secret);
        // Confirms that the text really reached the field; in an empty one nothing could leak and
        // the test would prove nothing.
        QCOMPARE(field->property("text").toString(), secret);
    }
    if (late)
        QAccessible::setActive(true);

    for (QQuickItem *field : std::as_const(fields)) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(field);
        QVERIFY(node);
        // This state is what lets a screen reader treat the field as a password, whatever
        // characters it is given.
        QVERIFY(node->state().passwordEdit);
        QVERIFY(!node->text(QAccessible::Name).isEmpty());
        QAccessibleTextInterface *text = node->textInterface();
        QVERIFY(text);
        // One character for each typed one, so the length and the caret's steps match the field
        // though the text does not.
        QCOMPARE(text->characterCount(), secret.size());
        const QString shown = text->text(0, text->characterCount());
        // The whole text must be its first character repeated, and the next check makes sure that
        // this character is not one from the password. The count compared above rules out an empty
        // text here.
        QCOMPARE(shown, QString(secret.size(), shown.front()));
        QVERIFY(!secret.contains(shown.front()));
    }
    if (mode == u"Accedi"_s)
        QCOMPARE(QAccessible::queryAccessibleInterface(fields.first())->text(QAccessible::Name), u"Password"_s);

    QStringList said;
    // Goes through the whole window and not just the fields, so a copy of the password in a label
    // or description would be found too.
    collectSaid(QAccessible::queryAccessibleInterface(mainWindow()), said);
    for (const QString &text : std::as_const(said)) {
        // Looks for each run of three characters, so a leaked word or fragment is caught and not
        // just the complete text. Nine characters give seven runs, starting at 0 to 6. Shorter
        // runs would turn up in ordinary labels by chance.
        for (qsizetype part = 0; part + 3 <= secret.size(); ++part)
            QVERIFY2(!text.contains(secret.mid(part, 3)), qPrintable(text));
    }
}

void TestAccessibility::fieldsNamedByTheirLabel_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<QString>("name");
    // What the empty field shows; empty: the field's own example, as configured.
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("late");
    for (const bool late : {false, true}) {
        const char *reader = readerStart(late);
        // Where the field's hint is the same word as its name, that word is expected as the
        // description too.
        QTest::addRow("e-mail, %s", reader) << u"Accedi"_s << false << u"Email"_s << u"Email"_s << late;
        QTest::addRow("password, %s", reader) << u"Accedi"_s << false << u"Password"_s << u"Password"_s << late;
        // The example for the server depends on the configuration, so the description is left
        // empty here and taken from the field in the test.
        QTest::addRow("server, %s", reader) << u"Accedi"_s << true << u"Server"_s << QString() << late;
        QTest::addRow("invitation code, %s", reader)
            << u"Ho un invito"_s << false << u"Codice di invito"_s << u"Codice di invito, per esempio ABCD-EFGH"_s
            << late;
        QTest::addRow("request's message, %s", reader)
            << u"Nuova richiesta"_s << false << u"Messaggio"_s << u"Di cosa hai bisogno?"_s << late;
    }
}

// A field is named by what it is, and what its empty field shows (an example, or the
// request editor's question) is said after the name.
void TestAccessibility::fieldsNamedByTheirLabel()
{
    QFETCH(QString, mode);
    QFETCH(bool, advanced);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    const WindowDriver ui(mainWindow());
    QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(mode); })));
    if (advanced)
        QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(u"Opzioni avanzate"_s); })));
    QQuickItem *field = ui.waitFor([&] {
        return ui.find([&](QQuickItem *item) {
            // The name is read from the attached QML property and not from an accessible node, so
            // the search itself does not ask for nodes before a late reader starts. The item's
            // context is needed to resolve the attached type.
            return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
                   && QQmlProperty::read(item, u"Accessible.name"_s, qmlContext(item)).toString() == name;
        });
    });
    QVERIFY(field);
    // Replaces the empty column with the field's own placeholder; the check after it keeps a field
    // with no hint from being compared with nothing.
    if (description.isEmpty())
        description = field->property("placeholderText").toString();
    QVERIFY(!description.isEmpty());
    if (late)
        QAccessible::setActive(true);
    settle(mainWindow());

    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(field);
    QVERIFY(node);
    // Single-line fields and the multi-line request editor have the same role, so a reader treats
    // both as places to type.
    QCOMPARE(node->role(), QAccessible::EditableText);
    QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(node->text(QAccessible::Description), description);
}

void TestAccessibility::linksAreTheMessagesOwn_data()
{
    QTest::addColumn<QString>("conversation");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("text");
    // `links` holds the texts as they stand in the message and `opened` the addresses they lead
    // to, in the same order. For an e-mail address the two differ by the "mailto:" in front.
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QList<QUrl>>("opened");
    QTest::addColumn<bool>("late");
    for (const bool late : {false, true}) {
        QTest::addRow("an e-mail address, %s", readerStart(late))
            << u"Ferramenta Galli"_s << QString() << u"magazzino@ferramentagalli.example va benissimo."_s
            << QStringList{u"magazzino@ferramentagalli.example"_s}
            << QList<QUrl>{QUrl(u"mailto:magazzino@ferramentagalli.example"_s)} << late;
        // The text has a query in its first address, a line break of two characters between the
        // links, and a full stop right after the second address that is not part of it.
        const QString two = u"Il preventivo è su https://orvel.example/preventivi?anno=2026 e le foto\r\nsu "
                            u"https://orvel.example/foto."_s;
        QTest::addRow("two links across a line break, %s", readerStart(late))
            << u"Studio Conti"_s << two << two
            << QStringList{u"https://orvel.example/preventivi?anno=2026"_s, u"https://orvel.example/foto"_s}
            << QList<QUrl>{QUrl(u"https://orvel.example/preventivi?anno=2026"_s), QUrl(u"https://orvel.example/foto"_s)}
            << late;
    }
}

// Each link of a message is a link of the message's own, named by its text, standing
// over it, and opened by its action.
void TestAccessibility::linksAreTheMessagesOwn()
{
    QFETCH(QString, conversation);
    QFETCH(QString, sent);
    QFETCH(QString, text);
    QFETCH(QStringList, links);
    QFETCH(QList<QUrl>, opened);
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    QVERIFY(demo(Role::Staff));
    AppModel *model = m_app->model();
    const QString id = conversationTitled(model->session()->state(), conversation);
    QVERIFY(!id.isEmpty());
    model->setSelectedConversationID(id);
    // A row with nothing to send relies on a message that the demonstration already holds.
    if (!sent.isEmpty())
        model->session()->sendMessage(sent, id);
    const WindowDriver ui(mainWindow());
    // Runs of white space become single spaces on both sides, so "foto\r\nsu" and "foto su"
    // compare equal however the line break is spoken.
    const QString spoken = text.simplified();
    const auto heard = [&](QQuickItem *item) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
        return node && node->text(QAccessible::Name).simplified().contains(spoken);
    };
    // Found by what is heard of it, since the ids of messages just sent are not known to the test.
    QQuickItem *message = ui.waitFor([&] {
        return ui.find([&](QQuickItem *item) { return item->objectName().startsWith(u"message-"_s) && heard(item); });
    });
    QVERIFY(message);
    if (late)
        QAccessible::setActive(true);
    settle(mainWindow());

    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(message);
    auto *shown = message->findChild<QQuickItem *>(u"messageText"_s);
    QVERIFY(shown);
    QStringList names;
    QList<QUrl> addresses;
    // Only the links pressed in the loop below are to be compared.
    m_opened.clear();
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        // The message may have children of other kinds; they are skipped, so the lists hold links
        // alone.
        if (child->role() != QAccessible::Link)
            continue;
        const QString name = child->text(QAccessible::Name);
        names.append(name);
        addresses.append(QUrl(child->text(QAccessible::Description)));
        QVERIFY(!child->state().invisible);
        // Both rectangles are in screen coordinates, and a link must lie within its message.
        QVERIFY(node->rect().contains(child->rect()));
        // It begins where the link does.
        const QRect area = child->rect();
        // Turns a point of the link from screen to window to text coordinates. It lies 2 pixels in
        // from the left edge and at half the height, so that it falls on the link's first
        // character and not on the boundary before it.
        const QPointF start = shown->mapFromScene(mainWindow()->mapFromGlobal(QPointF(area.left() + 2, area.center().y())));
        int position = -1;
        QString first;
        // The text item's methods are called by name, so the argument types must match its own. If
        // a call did not go through, `first` would stay empty and the comparison would fail.
        QMetaObject::invokeMethod(shown, "positionAt", Q_RETURN_ARG(int, position), Q_ARG(qreal, start.x()),
                                  Q_ARG(qreal, start.y()));
        QMetaObject::invokeMethod(shown, "getText", Q_RETURN_ARG(QString, first), Q_ARG(int, position),
                                  Q_ARG(int, position + 1));
        QCOMPARE(first, name.left(1));
        QVERIFY(child->actionInterface());
        QVERIFY(child->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // Pressing goes through the desktop services to openLink(). The lists are compared right
        // after the loop without waiting, so the address must have arrived by the time the action
        // returns.
        child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    QCOMPARE(names, links);
    // Each says the address it opens.
    QCOMPARE(addresses, opened);
    QCOMPARE(m_opened, opened);
}

namespace {

// The field of the sign-in form that assistive technology names so.
QQuickItem *fieldNamed(const WindowDriver &ui, const QString &name)
{
    // Matches by the name in the accessible node, so a field that lost its label is not found. It
    // waits, because the form may still be changing after the click that chose it.
    return ui.waitFor([&] {
        return ui.find([&](QQuickItem *item) {
            return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
                   && QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name) == name;
        });
    });
}

// The first node the window shows with this role and name.
QAccessibleInterface *shownNode(QQuickWindow *window, QAccessible::Role role, const QString &name)
{
    // The nodes are taken anew at each call. The name must match exactly, and null means that no
    // shown node has both role and name.
    const QList<QAccessibleInterface *> nodes = shownNodes(window);
    const auto found = std::find_if(nodes.cbegin(), nodes.cend(), [&](QAccessibleInterface *node) {
        return node->role() == role && node->text(QAccessible::Name) == name;
    });
    return found != nodes.cend() ? *found : nullptr;
}

} // namespace

void TestAccessibility::errorsAreHeard_data()
{
    QTest::addColumn<QString>("mode");
    // Field names and what is typed into each, in order; Return in the last one.
    QTest::addColumn<QStringList>("fields");
    // Goes with `fields` entry by entry, so the two lists of a row must have the same length.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("error");
    // The field the error concerns, which it describes while it stands.
    QTest::addColumn<QString>("concerned");

    const QString name = u"Nome e cognome"_s;
    const QString newPassword = u"Scegli una password (almeno 8 caratteri)"_s;
    const QString again = u"Ripeti la password"_s;
    // Each row goes wrong in one respect and is in order otherwise, so that just one error can be
    // expected. Here the address has nothing after its "@".
    QTest::newRow("request, e-mail") << u"Nuova richiesta"_s
                                     << QStringList{name, u"Email"_s, u"Messaggio"_s, newPassword, again}
                                     << QStringList{u"Mario Rossi"_s, u"mario@"_s, u"Un preventivo"_s,
                                                    u"segreto123"_s, u"segreto123"_s}
                                     << u"Controlla l'indirizzo email."_s << u"Email"_s;
    // The passwords differ in their last character alone, and the error belongs to the repeated
    // one.
    QTest::newRow("request, passwords differ")
        << u"Nuova richiesta"_s << QStringList{name, u"Email"_s, u"Messaggio"_s, newPassword, again}
        << QStringList{u"Mario Rossi"_s, u"mario@example.com"_s, u"Un preventivo"_s, u"segreto123"_s,
                       u"segreto124"_s}
        << u"Le due password non coincidono."_s << again;
    // Five characters against the eight required, typed the same both times so that the mismatch
    // does not come up instead.
    QTest::newRow("invitation, short password")
        << u"Ho un invito"_s << QStringList{u"Codice di invito"_s, name, newPassword, again}
        << QStringList{u"ABCD-EFGH"_s, u"Mario Rossi"_s, u"corta"_s, u"corta"_s}
        << u"La password deve avere almeno 8 caratteri."_s << newPassword;
    // What is typed is in order here; the failure comes from the server and is expected on the
    // server's field.
    QTest::newRow("sign-in, no server") << u"Accedi"_s << QStringList{u"Email"_s, u"Password"_s}
                                        << QStringList{u"mario@example.com"_s, u"segreto123"_s}
                                        << u"Il server non risponde. Controlla la connessione e l'indirizzo del server."_s
                                        << u"Server"_s;
}

// An error in answer to what the user did is said as it appears, and describes the
// field it concerns while it stands.
void TestAccessibility::errorsAreHeard()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, typed);
    QFETCH(QString, error);
    QFETCH(QString, concerned);
    mainWindow()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
    const WindowDriver ui(mainWindow());
    QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(mode); })));
    // The options are unfolded in every row, since the field for the server is among them and one
    // row looks for it.
    QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(u"Opzioni avanzate"_s); })));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QQuickItem *field = fieldNamed(ui, fields.at(i));
        QVERIFY2(field, qPrintable(fields.at(i)));
        field->forceActiveFocus(Qt::TabFocusReason);
        ui.type(typed.at(i));
    }
    // Started after the typing, so that the log holds just what Return brings about.
    NotificationLog log(mainWindow());
    ui.press(Qt::Key_Return);
    QTRY_COMPARE(log.said(), QStringList{error});

    // Looked up again by name: the error may change what describes the field, but must not change
    // what it is called.
    QQuickItem *field = fieldNamed(ui, concerned);
    QVERIFY(field);
    // While it stands, the error takes the place of the hint that otherwise describes the field.
    QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description), error);
    // Heard once, not again as the screen settles.
    settle(mainWindow());
    QCOMPARE(log.said(), QStringList{error});
}

void TestAccessibility::everyErrorPlaceIsHeard_data()
{
    // A piece of QML that is placed inside a small window; it binds to the `error` property of
    // that window, whose id is `root`.
    QTest::addColumn<QByteArray>("place");
    QTest::newRow("a form's own line (sign-in, invitation, group editor)") << QByteArray("ErrorText { text: root.error }");
    QTest::newRow("a section's footer (notes, group details)")
        << QByteArray("FormSection { footer: \"Le vede solo lo staff.\"; error: root.error }");
    QTest::newRow("above the message field") << QByteArray("ComposerWarning { text: root.error }");
}

// Wherever an error shows, it is heard as it comes and as it changes, once each, and
// stands in the tree only while it shows.
void TestAccessibility::everyErrorPlaceIsHeard()
{
    QFETCH(QByteArray, place);
    QQmlEngine engine;
    // The program's QML module is compiled into its resources, and a fresh engine has to be told
    // to look there.
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    // The place is tried without the program around it, so the test controls the error directly
    // through one property.
    component.setData("import QtQuick\nimport Quillo\nWindow { id: root; property string error; width: 300; "
                      "height: 200; visible: true\n Column { anchors.fill: parent\n " + place + " } }",
                      QUrl());
    // Declared after the engine and the component, so the window is destroyed before the engine it
    // runs on.
    std::unique_ptr<QObject> made(component.create());
    QVERIFY2(made, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(made.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    NotificationLog log(window);
    // Gives the errors that can be met in the tree at this moment, while the log keeps what was
    // announced over time. The walk refers to itself, which is why it is held in a std::function.
    const auto standing = [&] {
        QStringList names;
        const std::function<void(QAccessibleInterface *)> read = [&](QAccessibleInterface *node) {
            if (node->role() == QAccessible::Notification && !node->state().invisible)
                names.append(node->text(QAccessible::Name));
            for (int i = 0; i < node->childCount(); ++i)
                read(node->child(i));
        };
        read(QAccessible::queryAccessibleInterface(window));
        return names;
    };
    // A place with no error must not leave an empty notification to be found.
    QVERIFY(standing().isEmpty());

    const QString first = u"Non è stato possibile salvare."_s;
    const QString second = u"Non hai i permessi per farlo."_s;
    made->setProperty("error", first);
    // Compared at once and without retries, so the announcement has to be made as the property
    // changes.
    QCOMPARE(log.said(), QStringList{first});
    QCOMPARE(standing(), QStringList{first});
    made->setProperty("error", second);
    // A change from one error to another adds a second announcement, and the tree then holds the
    // new text alone.
    QCOMPARE(log.said(), (QStringList{first, second}));
    QCOMPARE(standing(), QStringList{second});
    QVERIFY(AccessibleAudit::problems(window).isEmpty());
    made->setProperty("error", QString());
    QVERIFY(standing().isEmpty());
    // The same error after a pause is news again: it comes a third time, though its text is the
    // last one said.
    made->setProperty("error", second);
    QCOMPARE(log.said(), (QStringList{first, second, second}));
}

// A message from the other side in the open conversation is said by itself; one's own
// is not.
void TestAccessibility::messagesFromTheOthersAreHeard()
{
    QVERIFY(demo(Role::Staff));
    mainWindow()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
    AppModel *model = m_app->model();
    const WindowDriver ui(mainWindow());
    QVERIFY(ProgramFixture::openComposer(ui, u"Edilizia Rinaldi S.r.l."_s));
    const QString id = model->selectedConversationID();
    // A reference to the live state, so the search for the answer below sees messages that arrive
    // later.
    const ChatState &state = model->session()->state();
    // The number of the last message before ours. The conversation must already hold one, as
    // last() needs an entry.
    const qint64 before = state.messages.value(id).last().seq;
    NotificationLog log(mainWindow());
    ui.type(u"Ci sentiamo domani"_s);
    ui.press(Qt::Key_Return);
    // The other side answers.
    const auto answer = [&]() -> std::optional<ChatMessage> {
        for (const ChatMessage &message : state.messages.value(id)) {
            // Newer than what was there and not by the signed-in user, which rules out both the
            // old messages and the one just typed.
            if (message.seq > before && message.authorID != state.me->id)
                return message;
        }
        return std::nullopt;
    };
    // The answer comes in the demonstration's own time, hence the limit of ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(answer().has_value(), 10000);
    // Two messages have come by now, one's own and the answer, so a single announcement shows that
    // one's own was passed over.
    QTRY_COMPARE(log.said().size(), 1);
    const QString said = log.said().first();
    QVERIFY2(said.startsWith(state.name(answer()->authorID)) && said.contains(answer()->text), qPrintable(said));
    QVERIFY(!said.contains(u"Ci sentiamo domani"_s));
}

// Return in the chat's search says where it went: the counter and the match, or that
// there is none.
void TestAccessibility::searchResultIsHeard()
{
    QVERIFY(demo(Role::Staff));
    mainWindow()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
    const WindowDriver ui(mainWindow());
    QVERIFY(ProgramFixture::openComposer(ui, u"Edilizia Rinaldi S.r.l."_s));
    ui.press(Qt::Key_F, Qt::ControlModifier);
    QQuickItem *field = ui.waitFor([&] { return ui.named(u"searchField"_s); });
    QVERIFY(field);
    // The field may show before it has the keyboard, and keys typed too soon would go elsewhere.
    QTRY_VERIFY(field->hasActiveFocus());
    // A letter common enough to be in several messages, as the second Return below must reach
    // another match.
    ui.type(u"e"_s);
    QQuickItem *counter = ui.waitFor([&] { return ui.named(u"searchStatus"_s); });
    QVERIFY(counter);
    // Made after the typing, so what the search says while it is being written does not count.
    NotificationLog log(mainWindow());
    ui.press(Qt::Key_Return);
    QTRY_COMPARE(log.said().size(), 1);
    const QString said = log.said().first();
    // Splits "2 di 5. text of the row" into the counter "2 di 5" and the row's name. The dot must
    // match line breaks as well, since a message may run over several lines.
    const QRegularExpressionMatch heard = QRegularExpression(u"^(\\d+ di \\d+)\\. (.+)$"_s,
                                                             QRegularExpression::DotMatchesEverythingOption)
                                              .match(said);
    QVERIFY2(heard.hasMatch(), qPrintable(said));
    QCOMPARE(heard.captured(1), counter->property("text").toString());
    // The match as its row is heard.
    QVERIFY(ui.find([&](QQuickItem *item) {
        return item->objectName().startsWith(u"message-"_s)
               && QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name) == heard.captured(2);
    }));
    ui.press(Qt::Key_Return);
    QTRY_COMPARE(log.said().size(), 2);
    // The second Return moves on, so at least the counter must differ from the first time.
    QVERIFY(log.said().last() != said);

    // Nothing found is heard too, as the bar shows it.
    ui.type(u"zzzz"_s);
    ui.press(Qt::Key_Return);
    QTRY_COMPARE(log.said().size(), 3);
    // Without a match there is no row to read, so what is said is the counter's text alone.
    QCOMPARE(log.said().last(), counter->property("text").toString());
    QCOMPARE(log.said().last(), u"Nessun risultato"_s);
}

// The connection's loss and its return are said once each.
void TestAccessibility::connectionLossAndReturnAreHeard()
{
    QVERIFY(demo(Role::Staff));
    AppModel *model = m_app->model();
    const WindowDriver ui(mainWindow());
    QVERIFY(ProgramFixture::openComposer(ui, u"Edilizia Rinaldi S.r.l."_s));
    NotificationLog log(mainWindow());
    // Stopping the session stands in for a lost connection.
    model->session()->stop();
    QVERIFY(ui.waitFor([&] { return ui.withText(u"Non collegato al server."_s); }));
    // What is said is worded differently from the text on the screen, so the two are checked
    // separately.
    QTRY_COMPARE(log.said(), QStringList{u"Connessione persa."_s});
    model->session()->reconnectNow();
    // Waits for the session itself to be online before the second announcement is expected.
    QTRY_COMPARE(model->session()->status().kind(), ConnectionStatus::Kind::Online);
    QTRY_COMPARE(log.said(), (QStringList{u"Connessione persa."_s, u"Collegato al server."_s}));
    settle(mainWindow());
    // After the screen has settled there are still two, so neither is repeated by the layout that
    // follows.
    QCOMPARE(log.said().size(), 2);
}

// Moving over the sidebar, a conversation is heard with its unread count as its badge
// says it, the time and the preview.
void TestAccessibility::sidebarRowsSayWhatTheyShow()
{
    QVERIFY(demo(Role::Staff));
    AppModel *model = m_app->model();
    const WindowDriver ui(mainWindow());
    QQuickItem *list = ui.waitFor([&] { return ui.named(u"conversationList"_s); });
    QVERIFY(list);
    settle(mainWindow());
    const ChatState &state = model->session()->state();
    int unreadRows = 0;
    ui.find([&](QQuickItem *item) {
        // The other items of the sidebar are passed over: a row is a delegate that carries the id
        // of a conversation.
        if (!item->inherits("QQuickItemDelegate") || !item->property("conversationID").isValid())
            return false;
        const Conversation conversation = state.conversations.value(item->property("conversationID").toString());
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
        const QString description = node->text(QAccessible::Description);
        QStringList expected;
        // The expected description is put together in the order count, time, preview, without the
        // empty parts. Two unread messages at "10:42" with the preview "Va bene" give "2 da
        // leggere, 10:42, Va bene".
        if (const qint64 unread = state.unreadCount(conversation.id); unread > 0) {
            expected.append(QString::number(unread) + u" da leggere"_s);
            ++unreadRows;
        }
        for (const char *shown : {"timeLabel", "preview"}) {
            if (const QString text = item->property(shown).toString(); !text.isEmpty())
                expected.append(text);
        }
        // Nothing the row hides stays inside it: a badge with no count, ticks not drawn.
        QStringList hidden;
        // Goes through everything below the row, hidden parts included, so that a hidden item deep
        // inside is found as well.
        const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *parent) {
            for (int i = 0; i < parent->childCount(); ++i) {
                QAccessibleInterface *child = parent->child(i);
                if (!child)
                    continue;
                if (auto *shown = qobject_cast<QQuickItem *>(child->object()); shown && !shown->isVisible())
                    hidden.append(child->text(QAccessible::Name));
                walk(child);
            }
        };
        walk(node);
        // The checks sit in a function of their own because a failing one returns without a value,
        // which the surrounding condition, a bool, could not do. A failure leaves just this inner
        // function, and the walk goes on to the next row.
        [&] {
            QCOMPARE(node->text(QAccessible::Name), conversation.title);
            QCOMPARE(description, expected.join(u", "_s));
            QVERIFY2(hidden.isEmpty(), qPrintable(conversation.title + u": "_s + hidden.join(u", "_s)));
        }();
        return false;
    });
    // Ends the test here if a check inside the walk has failed, as those could not end it
    // themselves.
    QVERIFY(!QTest::currentTestFailed());
    // At least one row must have had unread messages, or the wording of the count would not have
    // been tried.
    QVERIFY(unreadRows > 0);
}

// The message field says that it answers someone and what; a reply says what it
// answers.
void TestAccessibility::replyingIsHeard()
{
    QVERIFY(clientHomeDemo());
    AppModel *model = m_app->model();
    const WindowDriver ui(mainWindow());
    QQuickItem *field = ProgramFixture::openComposer(ui, {});
    QVERIFY(field);
    // The client home may show its one conversation without its being selected, so the id then
    // comes from the state.
    const QString id = model->selectedConversationID().isEmpty()
                           ? model->session()->state().conversations.firstKey()
                           : model->selectedConversationID();
    const ChatState &state = model->session()->state();
    const ChatMessage answered = [&] {
        const QList<ChatMessage> messages = state.messages.value(id);
        // From the newest back to the first that someone else wrote and that is not deleted. If
        // there is none, the empty message fails the check below.
        for (auto message = messages.crbegin(); message != messages.crend(); ++message) {
            if (message->authorID != state.me->id && !message->isDeleted())
                return *message;
        }
        return ChatMessage();
    }();
    QVERIFY(!answered.text.isEmpty());

    // Up into the messages, onto the one to answer, and its menu's "Rispondi".
    ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
    // Goes up one message at a time until the focused one contains the text, with 30 presses as
    // the limit; the check after the loop tells a find from a limit reached.
    for (int step = 0; step < 30 && !ui.focusedName().contains(answered.text); ++step)
        ui.press(Qt::Key_Up);
    QVERIFY2(ui.focusedName().contains(answered.text), qPrintable(ui.focusedName()));
    ui.press(Qt::Key_Menu);
    // Looked for among the open sheets, so that the same word in a message or elsewhere in the
    // window is not taken for the command.
    QQuickItem *reply = ui.waitFor([&] { return ui.sheets().withText(u"Rispondi"_s); });
    QVERIFY(reply);
    // The menu is worked by keyboard: down until the command is highlighted, at most ten times,
    // and then Return.
    for (int step = 0; step < 10 && !reply->property("highlighted").toBool(); ++step)
        ui.press(Qt::Key_Down);
    ui.press(Qt::Key_Return);
    // Choosing the command gives the keyboard back to the message field, which from now on answers
    // that message.
    QTRY_VERIFY(field->hasActiveFocus());
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(field);
    const QString author = state.name(answered.authorID);
    // The field is renamed after the person answered, and the message answered takes the place of
    // its description.
    QCOMPARE(node->text(QAccessible::Name), u"Rispondi a "_s + author);
    QCOMPARE(node->text(QAccessible::Description), answered.text);

    ui.type(u"Va bene"_s);
    ui.press(Qt::Key_Return);
    // Once sent, the reply is over and the field goes by its usual name. The node is the same one,
    // as the field has not been replaced.
    QTRY_COMPARE(node->text(QAccessible::Name), u"Scrivi un messaggio"_s);
    QQuickItem *sent = ui.waitFor([&] {
        return ui.find([&](QQuickItem *item) {
            return item->objectName().startsWith(u"message-"_s)
                   && QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name).contains(u"Va bene"_s);
        });
    });
    QVERIFY(sent);
    const QString heard = QAccessible::queryAccessibleInterface(sent)->text(QAccessible::Name);
    // A reply is read as author, person answered, quoted text, then the reply itself. The
    // quotation is trimmed, so the expected text is as well.
    QVERIFY2(heard.startsWith(u"Tu, in risposta a "_s + author + u" «"_s + answered.text.trimmed() + u"»: Va bene."_s),
             qPrintable(heard));
}

void TestAccessibility::passwordKeysEchoedAsBullets_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The place of the change, counted in characters from the start, followed by how many were
    // taken away there and how many put in.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("inserted");

    QTest::newRow("the first key") << QString() << u"S"_s << 0 << 0 << 1;
    QTest::newRow("a key at the end") << u"Seg"_s << u"Segr"_s << 3 << 0 << 1;
    QTest::newRow("a key at the start") << u"egreto"_s << u"Segreto"_s << 0 << 0 << 1;
    // Comparing the texts cannot tell which "a" is new, so the new one is taken to be the last:
    // the two in front are seen as unchanged.
    QTest::newRow("a key between equal ones") << u"aa"_s << u"aaa"_s << 2 << 0 << 1;
    QTest::newRow("backspace") << u"Segreto"_s << u"Segret"_s << 6 << 1 << 0;
    QTest::newRow("delete in the middle") << u"Segreto"_s << u"Sereto"_s << 2 << 1 << 0;
    // "S" at the start and "to" at the end are common to both. That leaves 7 - 1 - 2 = 4
    // characters removed and 4 - 1 - 2 = 1 inserted, at position 1.
    QTest::newRow("a selection typed over") << u"Segreto"_s << u"Sxto"_s << 1 << 4 << 1;
    // The two texts share neither start nor end, so all seven characters go and seven come.
    QTest::newRow("pasted over everything") << u"vecchia"_s << u"nuova42"_s << 0 << 7 << 7;
    // With equal texts the place is the end, 7, and both counts are zero.
    QTest::newRow("nothing changed") << u"Segreto"_s << u"Segreto"_s << 7 << 0 << 0;
}

// A key typed into a password field, or taken back, reaches a screen reader as a bullet
// at its place (object:text-changed:insert or :delete), never as what was typed.
void TestAccessibility::passwordKeysEchoedAsBullets()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(int, inserted);
    // The change is worked out from the two texts alone, so no field or typing is needed here.
    QCOMPARE(PasswordFieldAccessible::change(before, after),
             (PasswordFieldAccessible::Change{position, removed, inserted}));
}

void TestAccessibility::signInSaysWhatEachIs_data()
{
    addReaderStarts();
}

// The advanced options fold and unfold, and say so; the parts they show are headed.
void TestAccessibility::signInSaysWhatEachIs()
{
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    const WindowDriver ui(mainWindow());
    QQuickItem *disclosure = ui.waitFor([&] { return ui.labelled(u"Opzioni avanzate"_s); });
    QVERIFY(disclosure);
    if (late)
        QAccessible::setActive(true);
    settle(mainWindow());
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(disclosure);
    QVERIFY(node);
    QCOMPARE(node->role(), QAccessible::Button);
    // Reads the state anew at each call. Expanded and collapsed must be opposites, and the button
    // must not be checkable, or a reader would announce it as a toggle on top of what it unfolds.
    const auto says = [&](bool expanded) {
        const QAccessible::State state = node->state();
        return state.expandable && state.expanded == expanded && state.collapsed == !expanded && !state.checkable
               && !state.checked;
    };
    QVERIFY(says(false));

    QVERIFY(ui.click(disclosure));
    QTRY_VERIFY(says(true));
    settle(mainWindow());
    // The parts are looked for by role as well as by text: the same words as plain text would not
    // let a reader jump from heading to heading.
    for (const QString &heading : {u"Server"_s, u"Prova senza server"_s})
        QVERIFY2(shownNode(mainWindow(), QAccessible::Heading, heading), qPrintable(heading));

    // Folding again shows that the state follows in both directions and is not just set once.
    QVERIFY(ui.click(disclosure));
    QTRY_VERIFY(says(false));
}

void TestAccessibility::messageMenuSaysWhatEachIs_data()
{
    addReaderStarts();
}

// A command that opens a submenu says so, one that acts at once does not; the message's
// information is headed by its title.
void TestAccessibility::messageMenuSaysWhatEachIs()
{
    QFETCH(bool, late);
    if (late)
        restartWithoutScreenReader();
    QVERIFY(demo(Role::Staff));
    AppModel *model = m_app->model();
    const QString id = conversationTitled(model->session()->state(), u"Studio Conti"_s);
    QVERIFY(!id.isEmpty());
    model->setSelectedConversationID(id);
    // With two links in the message there is a choice to make, which is why the commands to open
    // and copy a link are expected to lead to submenus.
    const QString text = u"Il preventivo è su https://orvel.example/preventivi e le foto su https://orvel.example/foto."_s;
    model->session()->sendMessage(text, id);
    const WindowDriver ui(mainWindow());
    QQuickItem *message = ui.waitFor([&] {
        return ui.find([&](QQuickItem *item) {
            QAccessibleInterface *node = item->objectName().startsWith(u"message-"_s)
                                             ? QAccessible::queryAccessibleInterface(item)
                                             : nullptr;
            // The whole text is matched, so that a seeded message with a similar beginning is not
            // picked.
            return node && node->text(QAccessible::Name).contains(text);
        });
    });
    QVERIFY(message);
    // Delivered, so that its information can be asked for.
    QTRY_VERIFY(std::any_of(model->session()->state().messagesIn(id).cbegin(),
                            model->session()->state().messagesIn(id).cend(),
                            [&](const ChatMessage &sentOne) { return sentOne.text == text && sentOne.seq > 0; }));
    if (late)
        QAccessible::setActive(true);
    // The menu is opened after a late reader has come on, so here it is the message that was made
    // without it and not the menu.
    QTest::mouseClick(mainWindow(), Qt::RightButton, Qt::NoModifier, QuickFinder::centre(message));
    QVERIFY(ui.waitFor([&] { return ui.sheets().withText(u"Rispondi"_s); }));
    // Let the opening animation end.
    QTest::qWait(300);
    settle(mainWindow());

    const QString submenu = u"Sottomenu"_s;
    // The three commands that lead on to a further choice; each must be a shown menu item of
    // exactly this name.
    for (const QString &command : {u"Reagisci"_s, u"Apri il link"_s, u"Copia il link"_s}) {
        QAccessibleInterface *node = shownNode(mainWindow(), QAccessible::MenuItem, command);
        QVERIFY2(node, qPrintable(command));
        QCOMPARE(node->text(QAccessible::Description), submenu);
    }
    QAccessibleInterface *reply = shownNode(mainWindow(), QAccessible::MenuItem, u"Rispondi"_s);
    QVERIFY(reply);
    // An empty description is the rule for a command that acts at once, so that hearing
    // "Sottomenu" keeps its meaning.
    QCOMPARE(reply->text(QAccessible::Description), QString());

    // The command has an ellipsis at its end and the title of what it opens has not, so the two
    // texts cannot be confused.
    QVERIFY(ui.click(ui.sheets().withText(u"Info messaggio…"_s)));
    QVERIFY(ui.waitFor([&] { return ui.sheets().named(u"messageInfo"_s); }));
    QTRY_VERIFY(shownNode(mainWindow(), QAccessible::Heading, u"Info messaggio"_s));
}

// Supplies main() and runs the private slots above. The class is declared in a source file, so the
// generated meta-object code is included below it; without that include the program would not
// link.
QTEST_MAIN(TestAccessibility)

#include "tst_accessibility.moc"
