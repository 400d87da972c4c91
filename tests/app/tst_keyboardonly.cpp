// The whole program with the keyboard alone, as a user who never reaches for the mouse
// meets it: from the sign-in form into the staff demonstration, through the sidebar to a
// conversation, into its messages and a message's menu, a reply sent, the settings
// opened and closed, and the program ended with Ctrl+Q.

#include "AwaitTask.h"
#include "ProgramFixture.h"
#include "QuilloApp.h"
#include "WindowDriver.h"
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
    void groupPeopleChosenWithTheKeyboard();
    void staffDayWithoutAMouse();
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

// The people of a new group are ticked with Tab and Space, as the rest of its form.
void TestKeyboardOnly::groupPeopleChosenWithTheKeyboard()
{
    QuilloApp app({{}, false});
    QVERIFY(app.start());
    AppModel &model = *app.model();
    QVERIFY(!AwaitTask::failureOf(model.startDemo(Role::Staff)));
    QTRY_COMPARE(model.screen(), AppModel::Screen::Workspace);
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(showActive(window));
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
            ui.press(Qt::Key_Space);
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
    QVERIFY(app.start());
    AppModel &model = *app.model();
    QVERIFY(!AwaitTask::failureOf(model.startDemo(Role::Staff)));
    QTRY_COMPARE(model.screen(), AppModel::Screen::Workspace);
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(showActive(window));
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
