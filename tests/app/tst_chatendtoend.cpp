// The chat screen in the real program: a demonstration's conversation opened in the
// main window, a message typed and sent with the keyboard, the simulated reply shown,
// the list still at the bottom; a message with a link read by assistive technology
// while its screen closes; and the unread divider of a conversation opened from the
// sidebar, its search or a notification; and where the keyboard goes when what held it
// goes away: a message arriving, the search closed, the jump to the newest, the retry
// of a lost connection, and Up past the oldest message loaded.

#include "AwaitTask.h"
#include "MemorySessionStore.h"
#include "ProgramFixture.h"
#include "QuickFinder.h"
#include "QuilloApp.h"
#include "WindowDriver.h"
#include "controllers/TimelineModel.h"
#include "demo/DemoData.h"
#include "demo/DemoSessionFactory.h"
#include "demo/LocalServer.h"
#include "demo/LocalTransport.h"
#include "model/AppModel.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"
#include "support/ChatError.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using ProgramFixture::conversationTitled;
using ProgramFixture::openComposer;
using ProgramFixture::unreachableSession;

namespace {

// The demonstration's conversation with a client company, whose people reply.
QString clientConversation(const ChatState &state)
{
    for (const Conversation &conversation : state.conversations) {
        if (!conversation.isGroup() && conversation.clientID)
            return conversation.id;
    }
    return {};
}

QList<ChatMessage> messagesIn(AppModel *model, const QString &conversationID)
{
    return model->session()->state().messagesIn(conversationID);
}

// Every accessible descendant of `root`, depth first.
QList<QAccessibleInterface *> descendants(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> found;
    for (int i = 0; root && i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child)
            continue;
        found.append(child);
        found.append(descendants(child));
    }
    return found;
}

// The accessible element of the window with this name, as a screen reader finds it.
QAccessibleInterface *accessibleNamed(QQuickWindow *window, const QString &name)
{
    for (QAccessibleInterface *node : descendants(QAccessible::queryAccessibleInterface(window))) {
        if (node->text(QAccessible::Name) == name && !node->state().invisible)
            return node;
    }
    return nullptr;
}

// The row key of a message, as the chat screen names its bubble.
QString bubbleName(const ChatMessage &message, const QString &myID)
{
    return u"message-"_s + TimelineModel::messageKey(message.authorID == myID, message.authorID, message.clientID);
}

// The bubble of the newest message in the conversation with this title.
QString newestBubble(AppModel *model, const QString &title)
{
    const QString conversationID = conversationTitled(model->session()->state(), title);
    return bubbleName(messagesIn(model, conversationID).last(), model->session()->me()->id);
}

QString focusedName(QQuickWindow *window)
{
    return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
}

// The message with this client identifier, as the chat state holds it; an empty one
// when there is none.
ChatMessage messageSentAs(AppModel *model, const QString &conversationID, const QString &clientID)
{
    const QList<ChatMessage> held = messagesIn(model, conversationID);
    const auto found = std::find_if(held.cbegin(), held.cend(),
                                    [&](const ChatMessage &message) { return message.clientID == clientID; });
    return found == held.cend() ? ChatMessage() : *found;
}

// Sends `text` from the composer that has the keyboard and waits until the server has
// stored it: its client identifier, or none when it never was.
QString sendAndAwaitStored(const WindowDriver &ui, AppModel *model, const QString &conversationID,
                           const QString &text)
{
    ui.type(text);
    ui.press(Qt::Key_Return);
    if (!QTest::qWaitFor([&] { return messagesIn(model, conversationID).last().text == text; }))
        return {};
    const QString clientID = messagesIn(model, conversationID).last().clientID;
    if (!QTest::qWaitFor([&] { return messageSentAs(model, conversationID, clientID).seq > 0; }))
        return {};
    return clientID;
}

// From the composer up into the messages, then up to the bubble of this name, whatever
// has arrived since; whether the keyboard got there.
bool focusBubbleByKeys(const WindowDriver &ui, const QString &name)
{
    ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
    for (int step = 0; step < 5 && focusedName(ui.window()) != name; ++step)
        ui.press(Qt::Key_Up);
    return QTest::qWaitFor([&] { return focusedName(ui.window()) == name; });
}

// The demonstration's server reached as a real one would be, so that a test can take
// the connection away and let it come back.
class SwitchableTransport final : public ChatTransport
{
public:
    explicit SwitchableTransport(std::shared_ptr<LocalServer> server)
        : m_local(std::move(server))
    {
    }
    QCoro::Task<std::shared_ptr<TransportConnection>> connect(QUrl server) override
    {
        if (offline)
            throw ChatError::unreachable();
        co_return co_await m_local.connect(std::move(server));
    }
    LocalServer &server() const { return *m_local.server(); }

    bool offline = false;

private:
    LocalTransport m_local;
};

} // namespace

class TestChatEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typeSendAndSeeTheReply();
    void opensAtTheUnreadDivider_data();
    void opensAtTheUnreadDivider();
    void followsTheTypingRowAndTheReply();
    void walksTheMessagesByKeyboard();
    void menuKeysOpenTheMessageMenu_data();
    void menuKeysOpenTheMessageMenu();
    void hoverButtonsHeardOnlyWhenShown();
    void keepsTheFocusedMessageWhenOneArrives();
    void closingTheSearchGivesTheKeyboardBack_data();
    void closingTheSearchGivesTheKeyboardBack();
    void theJumpToTheNewestGivesTheKeyboardBack();
    void retryingGivesTheKeyboardBack();
    void upPastTheOldestLoadsOlderMessages();
    void deletesForEveryoneOnceConfirmed_data();
    void deletesForEveryoneOnceConfirmed();
    void reactingWithTheMouseLeavesTheKeyboard();

private:
    // The program once it shows the workspace, in its main window sized and active.
    static std::unique_ptr<QuilloApp> shown(std::unique_ptr<QuilloApp> app);
    std::unique_ptr<QuilloApp> staffWorkspace();
    // The staff's workspace on the server behind `transport`, signed in as a live
    // session is.
    std::unique_ptr<QuilloApp> staffOnServer(const std::shared_ptr<SwitchableTransport> &transport);
    QQuickItem *openChat(QuilloApp &app, const QString &conversationID);
};

QQuickItem *TestChatEndToEnd::openChat(QuilloApp &app, const QString &conversationID)
{
    // The workspace places the chat screen for the selected conversation; here the
    // screen is laid over the main window's content the same way.
    QQuickWindow *window = app.windows()->mainWindow();
    QQmlComponent component(app.engine());
    component.setData("import QtQuick\nimport Quillo\nChatView { anchors.fill: parent; z: 10 }", QUrl());
    QObject *object = component.createWithInitialProperties(
        {{u"model"_s, QVariant::fromValue(app.model())}, {u"conversationID"_s, conversationID}});
    auto *chat = qobject_cast<QQuickItem *>(object);
    if (!chat)
        qWarning() << component.errorString();
    chat->setParentItem(window->contentItem());
    chat->forceActiveFocus();
    return chat;
}

void TestChatEndToEnd::typeSendAndSeeTheReply()
{
    QuilloApp app({unreachableSession, false});
    QVERIFY(app.start());
    AppModel *model = app.model();
    QVERIFY(!AwaitTask::failureOf(model->startDemo(Role::Staff)));
    QTRY_COMPARE(model->screen(), AppModel::Screen::Workspace);
    const QString conversationID = clientConversation(model->session()->state());
    QVERIFY(!conversationID.isEmpty());
    model->setSelectedConversationID(conversationID);

    QQuickWindow *window = app.windows()->mainWindow();
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QQuickItem *chat = openChat(app, conversationID);
    QVERIFY(chat);
    auto *field = QuickFinder::byObjectName(chat, u"composerField"_s);
    QVERIFY(field);
    QTRY_VERIFY(field->hasActiveFocus());
    auto *list = QuickFinder::byObjectName(chat, u"chatList"_s);
    QVERIFY(list);
    QTRY_VERIFY(list->property("atBottom").toBool());

    const qsizetype before = messagesIn(model, conversationID).size();
    const QString text = u"Ecco il link: https://orvel.example/offerta"_s;
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    QTRY_COMPARE(field->property("text").toString(), text);
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(field->property("text").toString(), QString());

    // Acknowledged, then answered by the simulated client.
    QTRY_VERIFY(messagesIn(model, conversationID).size() >= before + 1);
    QCOMPARE(messagesIn(model, conversationID).at(before).text, text);
    const QString myID = model->session()->me()->id;
    QTRY_VERIFY_WITH_TIMEOUT(messagesIn(model, conversationID).size() >= before + 2
                                 && messagesIn(model, conversationID).last().authorID != myID,
                             15000);
    QTRY_VERIFY(list->property("atBottom").toBool());
    QTRY_VERIFY(list->property("distanceToBottom").toDouble() <= 1.0);

    // Assistive technology reads the text with its link as plain text, in the message's
    // sentence, and the link as the message's own; the rich text item (whose link
    // children Qt cannot tear down safely) is not in the tree.
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    QVERIFY(root);
    QAccessible::Id textID = 0;
    QAccessible::Id linkID = 0;
    for (QAccessibleInterface *node : descendants(root)) {
        if (node->role() == QAccessible::Link && node->text(QAccessible::Name) == u"https://orvel.example/offerta"_s
            && node->parent() && node->parent()->text(QAccessible::Name).contains(text))
            linkID = QAccessible::uniqueId(node);
        else if (node->text(QAccessible::Name).contains(text))
            textID = QAccessible::uniqueId(node);
    }
    QVERIFY(textID != 0);
    QVERIFY(linkID != 0);

    // The screen closes while a reader holds on to the text and its link: nothing dangles.
    model->setSelectedConversationID({});
    delete chat;
    QTRY_VERIFY(!QAccessible::accessibleInterface(textID));
    QTRY_VERIFY(!QAccessible::accessibleInterface(linkID));
    for (QAccessibleInterface *node : descendants(QAccessible::queryAccessibleInterface(window)))
        QVERIFY(!node->text(QAccessible::Name).contains(text));
}

std::unique_ptr<QuilloApp> TestChatEndToEnd::shown(std::unique_ptr<QuilloApp> app)
{
    if (!QTest::qWaitFor([&] { return app->model()->screen() == AppModel::Screen::Workspace; }))
        return nullptr;
    QQuickWindow *window = app->windows()->mainWindow();
    window->resize(1180, 760);
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    return app;
}

std::unique_ptr<QuilloApp> TestChatEndToEnd::staffWorkspace()
{
    auto app = std::make_unique<QuilloApp>(QuilloApp::Options{unreachableSession, false});
    if (!app->start() || AwaitTask::failureOf(app->model()->startDemo(Role::Staff)))
        return nullptr;
    return shown(std::move(app));
}

void TestChatEndToEnd::opensAtTheUnreadDivider_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("divider");

    QTest::newRow("sidebar click") << u"click"_s << u"Edilizia Rinaldi S.r.l."_s << u"2 messaggi non letti"_s;
    QTest::newRow("search result") << u"search"_s << u"Pasticceria Dolce Vita"_s << u"1 messaggio non letto"_s;
    QTest::newRow("notification") << u"notification"_s << u"Pasticceria Dolce Vita"_s << u"1 messaggio non letto"_s;
}

// However the conversation is opened, its divider stands after the read position
// the user had before the screen marked anything read, and a screen reader hears it.
void TestChatEndToEnd::opensAtTheUnreadDivider()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(QString, divider);

    const std::unique_ptr<QuilloApp> app = staffWorkspace();
    QVERIFY(app);
    AppModel *model = app->model();
    const QString conversationID = conversationTitled(model->session()->state(), title);
    QVERIFY(!conversationID.isEmpty());
    QVERIFY(model->session()->state().unreadCount(conversationID) > 0);
    WindowDriver ui(app->windows()->mainWindow());

    if (path == u"click"_s) {
        QVERIFY(ui.click(ui.withText(title)));
    } else if (path == u"search"_s) {
        QVERIFY(ui.click(ui.named(u"sidebarSearch"_s)));
        ui.type(title.first(8));
        QVERIFY(ui.click(ui.waitFor([&] { return ui.withText(title); })));
    } else {
        // What a click on the conversation's notification does.
        model->setSelectedConversationID(conversationID);
        model->showMainWindow();
        model->markVisibleConversationRead();
    }
    QTRY_COMPARE(model->selectedConversationID(), conversationID);
    QTRY_COMPARE(model->session()->state().unreadCount(conversationID), 0);

    QVERIFY(ui.waitFor([&] { return ui.withText(divider); }));
    QAccessibleInterface *heard = accessibleNamed(ui.window(), divider);
    QVERIFY(heard);
    QCOMPARE(heard->role(), QAccessible::StaticText);
    // So are the day separators.
    QAccessibleInterface *day = accessibleNamed(ui.window(), u"Oggi"_s);
    if (!day)
        day = accessibleNamed(ui.window(), u"Ieri"_s); // just after midnight
    QVERIFY(day);
    QCOMPARE(day->role(), QAccessible::StaticText);
}

// At the bottom, the typing row that appears and the reply that follows it are both
// brought into view above the composer; nothing is left under it to count.
void TestChatEndToEnd::followsTheTypingRowAndTheReply()
{
    const std::unique_ptr<QuilloApp> app = staffWorkspace();
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    ui.window()->resize(1000, 600);
    const QString conversationID = conversationTitled(model->session()->state(), u"Pasticceria Dolce Vita"_s);
    QVERIFY(ui.click(ui.withText(u"Pasticceria Dolce Vita"_s)));
    QQuickItem *field = ui.waitFor([&] { return ui.named(u"composerField"_s); });
    QVERIFY(ui.click(field));
    QTRY_VERIFY(field->hasActiveFocus());
    QQuickItem *list = ui.named(u"chatList"_s);
    QQuickItem *composer = ui.named(u"composer"_s);
    QVERIFY(list && composer);
    const auto settledAtBottom = [&] { return list->property("distanceToBottom").toDouble() <= 1.0; };

    // A message long enough to fill the list, sent from the keyboard.
    for (int line = 0; line < 24; ++line) {
        ui.type(u"riga "_s + QString::number(line));
        ui.press(Qt::Key_Return, Qt::ShiftModifier);
    }
    ui.type(u"fine"_s);
    ui.press(Qt::Key_Return);
    auto *view = list->property("view").value<QQuickItem *>();
    QTRY_VERIFY(view->property("contentHeight").toDouble() > view->height() && settledAtBottom());

    // The client starts typing: the row shows above the composer, while it lasts.
    // Made while it lasts: gone with the reply.
    QPointer<QQuickItem> typing = ui.waitFor([&] { return ui.named(u"typingRow"_s); });
    QVERIFY(typing);
    const auto aboveComposer = [&](QQuickItem *item) {
        const qreal bottom = item->mapToScene(QPointF(0, item->height())).y();
        return bottom <= composer->mapToScene(QPointF(0, 0)).y() + 1;
    };
    QTRY_VERIFY(typing && typing->isVisible() && settledAtBottom() && aboveComposer(typing));

    // The reply: in view, not counted as new below.
    const QString myID = model->session()->me()->id;
    QTRY_VERIFY_WITH_TIMEOUT(messagesIn(model, conversationID).last().authorID != myID, 15000);
    const ChatMessage reply = messagesIn(model, conversationID).last();
    QQuickItem *bubble = ui.waitFor([&] { return ui.named(u"message-from:"_s + reply.authorID + u':' + reply.clientID); });
    QVERIFY(bubble);
    QTRY_VERIFY(settledAtBottom());
    QVERIFY(aboveComposer(bubble));
    QVERIFY(!ui.named(u"toBottom"_s));
}

// From the composer into the messages and back by keys alone: Tab leaves the field
// without typing, Shift+Tab goes up into the newest message, Up and Down go from
// message to message, the Menu key opens a message's menu and its "Rispondi" starts a
// reply, Return on the reply jumps to the message it answers, Escape goes back to the
// composer, and Up in the empty field still edits the last own message.
void TestChatEndToEnd::walksTheMessagesByKeyboard()
{
    const std::unique_ptr<QuilloApp> app = staffWorkspace();
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    QQuickWindow *window = ui.window();
    const QString conversationID = conversationTitled(model->session()->state(), u"Edilizia Rinaldi S.r.l."_s);
    const QString myID = model->session()->me()->id;
    QVERIFY(ui.click(ui.withText(u"Edilizia Rinaldi S.r.l."_s)));
    QQuickItem *field = ui.waitFor([&] { return ui.named(u"composerField"_s); });
    QVERIFY(ui.click(field));
    QTRY_VERIFY(field->hasActiveFocus());
    QObject *composer = ui.named(u"chatBody"_s)->property("composer").value<QObject *>();
    QVERIFY(composer);

    ui.type(u"ciao"_s);
    ui.press(Qt::Key_Tab);
    QTRY_VERIFY(!field->hasActiveFocus());
    QCOMPARE(composer->property("text").toString(), u"ciao"_s);
    QVERIFY(ui.click(field));
    QTRY_VERIFY(field->hasActiveFocus());
    ui.press(Qt::Key_A, Qt::ControlModifier);
    ui.press(Qt::Key_Backspace);
    QCOMPARE(composer->property("text").toString(), QString());

    const QList<ChatMessage> held = messagesIn(model, conversationID);
    QVERIFY(held.size() >= 2);
    const ChatMessage newest = held.last();
    const ChatMessage before = held.at(held.size() - 2);
    ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE(focusedName(window), bubbleName(newest, myID));
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(window->activeFocusItem());
    QVERIFY(heard);
    QCOMPARE(heard->role(), QAccessible::ListItem);
    QVERIFY2(heard->text(QAccessible::Name).contains(newest.text), qPrintable(heard->text(QAccessible::Name)));
    QVERIFY(heard->state().focused);

    ui.press(Qt::Key_Up);
    QTRY_COMPARE(focusedName(window), bubbleName(before, myID));
    ui.press(Qt::Key_Down);
    QTRY_COMPARE(focusedName(window), bubbleName(newest, myID));

    // The menu's second entry, after the reactions: it opens on the first.
    ui.press(Qt::Key_Menu);
    QVERIFY(ui.waitFor([&] { return ui.sheets().withText(u"Rispondi"_s); }));
    ui.press(Qt::Key_Down);
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(field->hasActiveFocus());
    QVERIFY(composer->property("hasBanner").toBool());
    ui.type(u"va bene"_s);
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(std::any_of(messagesIn(model, conversationID).cbegin(), messagesIn(model, conversationID).cend(),
                            [&](const ChatMessage &sent) { return sent.text == u"va bene"_s && sent.seq > 0; }));
    ChatMessage reply;
    for (const ChatMessage &sent : messagesIn(model, conversationID)) {
        if (sent.text == u"va bene"_s)
            reply = sent;
    }
    QCOMPARE(reply.replyToSeq, std::optional<qint64>(newest.seq));

    // Back on the newest, the reply, which jumps up to the message it answers.
    ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE(focusedName(window), bubbleName(reply, myID));
    ui.press(Qt::Key_Return);
    QTRY_COMPARE(focusedName(window), bubbleName(newest, myID));

    ui.press(Qt::Key_Escape);
    QTRY_VERIFY(field->hasActiveFocus());
    ui.press(Qt::Key_Up);
    QTRY_VERIFY(composer->property("isEditing").toBool());
    QCOMPARE(composer->property("text").toString(), u"va bene"_s);
}

void TestChatEndToEnd::menuKeysOpenTheMessageMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

// The focused message's menu holds what a right click offers; Escape closes it and the
// keyboard is back on the message.
void TestChatEndToEnd::menuKeysOpenTheMessageMenu()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const std::unique_ptr<QuilloApp> app = staffWorkspace();
    QVERIFY(app);
    WindowDriver ui(app->windows()->mainWindow());
    const QString bubble = newestBubble(app->model(), u"Pasticceria Dolce Vita"_s);
    QVERIFY(ui.click(ui.withText(u"Pasticceria Dolce Vita"_s)));
    QQuickItem *field = ui.waitFor([&] { return ui.named(u"composerField"_s); });
    QVERIFY(ui.click(field));
    QTRY_VERIFY(field->hasActiveFocus());
    ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE(focusedName(ui.window()), bubble);

    ui.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(ui.waitFor([&] { return ui.sheets().withText(u"Copia il testo"_s); }));
    for (const QString &entry : {u"Reagisci"_s, u"Rispondi"_s})
        QVERIFY2(ui.sheets().withText(entry), qPrintable(entry));
    QVERIFY(!ui.sheets().withText(u"Modifica"_s));

    ui.press(Qt::Key_Escape);
    QTRY_VERIFY(!ui.sheets().withText(u"Copia il testo"_s));
    QTRY_COMPARE(focusedName(ui.window()), bubble);
}

// The react and reply buttons beside a bubble are heard only while they show, and
// pressing them through assistive technology does what a click does; the quick
// reactions close on Escape, giving the keyboard back.
void TestChatEndToEnd::hoverButtonsHeardOnlyWhenShown()
{
    const std::unique_ptr<QuilloApp> app = staffWorkspace();
    QVERIFY(app);
    WindowDriver ui(app->windows()->mainWindow());
    const QString newest = newestBubble(app->model(), u"Pasticceria Dolce Vita"_s);
    QVERIFY(ui.click(ui.withText(u"Pasticceria Dolce Vita"_s)));
    QQuickItem *bubble = ui.waitFor([&] { return ui.named(newest); });
    QVERIFY(bubble);
    QQuickTest::qWaitForPolish(ui.window());
    QVERIFY(!accessibleNamed(ui.window(), u"Reagisci"_s));
    QVERIFY(!accessibleNamed(ui.window(), u"Rispondi"_s));

    QQuickItem *frame = bubble->property("frame").value<QQuickItem *>();
    QTest::mouseMove(ui.window(), QuickFinder::centre(frame));
    QAccessibleInterface *react = nullptr;
    QTRY_VERIFY((react = accessibleNamed(ui.window(), u"Reagisci"_s)) != nullptr);
    QCOMPARE(react->role(), QAccessible::Button);
    QVERIFY(react->actionInterface());
    QQuickItem *focused = ui.window()->activeFocusItem();
    QVERIFY(focused);
    react->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(ui.waitFor([&] { return ui.sheets().withText(u"😂"_s); }));
    // Escape closes the picker, and the keyboard is back where it was.
    ui.press(Qt::Key_Escape);
    QTRY_VERIFY(!ui.sheets().withText(u"😂"_s));
    QTRY_COMPARE(ui.window()->activeFocusItem(), focused);

    QAccessibleInterface *reply = accessibleNamed(ui.window(), u"Rispondi"_s);
    QVERIFY(reply);
    reply->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QObject *composer = ui.named(u"chatBody"_s)->property("composer").value<QObject *>();
    QTRY_VERIFY(composer->property("hasBanner").toBool());
}

std::unique_ptr<QuilloApp> TestChatEndToEnd::staffOnServer(const std::shared_ptr<SwitchableTransport> &transport)
{
    auto app = std::make_unique<QuilloApp>(QuilloApp::Options{
        [transport](const ClientInfo &clientInfo) {
            return std::make_unique<ChatSession>(transport, std::make_shared<MemorySessionStore>(), clientInfo,
                                                 Backoff(Backoff::Seconds(30), Backoff::Seconds(30), 0));
        },
        false});
    if (!app->start())
        return nullptr;
    ChatSession *session = app->model()->session();
    if (AwaitTask::failureOf(session->signIn(DemoData::staffEmail(), DemoData::password(), demoServerURL())))
        return nullptr;
    return shown(std::move(app));
}

// A reply arriving while a message has the keyboard leaves the keyboard on that
// message, not on the row the list had first shown as its newest.
void TestChatEndToEnd::keepsTheFocusedMessageWhenOneArrives()
{
    const std::unique_ptr<QuilloApp> app = staffWorkspace();
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    const QString conversationID = conversationTitled(model->session()->state(), u"Studio Conti"_s);
    const QString myID = model->session()->me()->id;
    QQuickItem *field = openComposer(ui, u"Studio Conti"_s);
    QVERIFY(field);
    ui.type(u"Tutto chiaro"_s);
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(messagesIn(model, conversationID).last().text == u"Tutto chiaro"_s
                && messagesIn(model, conversationID).last().seq > 0);
    const QString mine = bubbleName(messagesIn(model, conversationID).last(), myID);

    ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE(focusedName(ui.window()), mine);
    QTRY_VERIFY_WITH_TIMEOUT(messagesIn(model, conversationID).last().authorID != myID, 15000);
    const QString reply = bubbleName(messagesIn(model, conversationID).last(), myID);
    QVERIFY(ui.waitFor([&] { return ui.named(reply); }));
    QCOMPARE(focusedName(ui.window()), mine);
    ui.press(Qt::Key_Down);
    QTRY_COMPARE(focusedName(ui.window()), reply);
}

void TestChatEndToEnd::closingTheSearchGivesTheKeyboardBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << u"escape"_s;
    QTest::newRow("Fine") << u"fine"_s;
    QTest::newRow("Ctrl+F") << u"shortcut"_s;
}

// The search bar goes away with what held the keyboard in it: the keyboard is back in
// the composer, and typing goes there.
void TestChatEndToEnd::closingTheSearchGivesTheKeyboardBack()
{
    QFETCH(QString, how);
    const std::unique_ptr<QuilloApp> app = staffWorkspace();
    QVERIFY(app);
    WindowDriver ui(app->windows()->mainWindow());
    QQuickItem *field = openComposer(ui, u"Edilizia Rinaldi S.r.l."_s);
    QVERIFY(field);

    ui.press(Qt::Key_F, Qt::ControlModifier);
    QQuickItem *search = ui.waitFor([&] { return ui.named(u"searchField"_s); });
    QVERIFY(search);
    QTRY_VERIFY(search->hasActiveFocus());
    ui.type(u"sopralluogo"_s);
    if (how == u"escape"_s)
        ui.press(Qt::Key_Escape);
    else if (how == u"fine"_s)
        QVERIFY(ui.click(ui.withText(u"Fine"_s)));
    else
        ui.press(Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(!ui.named(u"searchField"_s));
    QTRY_VERIFY(field->hasActiveFocus());
    ui.type(u"ok"_s);
    QCOMPARE(field->property("text").toString(), u"ok"_s);
}

// Pressed with the mouse or the keyboard, the button back to the newest messages hides
// itself: the keyboard goes on to the composer rather than staying on it.
void TestChatEndToEnd::theJumpToTheNewestGivesTheKeyboardBack()
{
    const std::unique_ptr<QuilloApp> app = staffWorkspace();
    QVERIFY(app);
    WindowDriver ui(app->windows()->mainWindow());
    ui.window()->resize(1000, 500);
    QQuickItem *field = openComposer(ui, u"Edilizia Rinaldi S.r.l."_s);
    QVERIFY(field);
    QQuickItem *list = ui.named(u"chatList"_s);
    // A message taller than the list, then up to the one before it.
    for (int line = 0; line < 24; ++line) {
        ui.type(u"riga "_s + QString::number(line));
        ui.press(Qt::Key_Return, Qt::ShiftModifier);
    }
    ui.type(u"fine"_s);
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(list->property("atBottom").toBool() && list->property("distanceToBottom").toDouble() <= 1.0);
    ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
    ui.press(Qt::Key_Up);
    QTRY_VERIFY(!list->property("atBottom").toBool());
    QQuickItem *toBottom = ui.waitFor([&] { return ui.named(u"toBottom"_s); });
    QVERIFY(toBottom);
    QTRY_VERIFY(toBottom->opacity() == 1.0);

    QVERIFY(ui.click(toBottom));
    QTRY_VERIFY(list->property("atBottom").toBool());
    QTRY_VERIFY(field->hasActiveFocus());
}

// "Riprova ora" hides as the session tries again; pressed, it leaves the keyboard in the
// composer, and what was written offline is sent once.
void TestChatEndToEnd::retryingGivesTheKeyboardBack()
{
    const auto transport = std::make_shared<SwitchableTransport>(LocalServer::seeded(demoServerOptions()));
    const std::unique_ptr<QuilloApp> app = staffOnServer(transport);
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    const QString conversationID = conversationTitled(model->session()->state(), u"Pasticceria Dolce Vita"_s);
    QQuickItem *field = openComposer(ui, u"Pasticceria Dolce Vita"_s);
    QVERIFY(field);

    transport->offline = true;
    transport->server().dropAllConnections();
    QQuickItem *retry = ui.waitFor([&] { return ui.withText(u"Riprova ora"_s); });
    QVERIFY(retry);
    ui.type(u"Scritto senza rete"_s);
    ui.press(Qt::Key_Return);

    transport->offline = false;
    QVERIFY(ui.click(retry));
    QTRY_VERIFY(!ui.withText(u"Riprova ora"_s) && !ui.named(u"bannerText"_s));
    QTRY_VERIFY(model->session()->state().outbox.isEmpty());
    QTRY_VERIFY(field->hasActiveFocus());
    const auto sent = std::count_if(transport->server().messages(conversationID).cbegin(),
                                    transport->server().messages(conversationID).cend(),
                                    [](const ChatMessage &message) { return message.text == u"Scritto senza rete"_s; });
    QCOMPARE(sent, 1);
}

// Walking up the messages by keyboard does not stop at the oldest one loaded: Up there
// loads the older ones, and the next Up goes on into them.
void TestChatEndToEnd::upPastTheOldestLoadsOlderMessages()
{
    auto server = std::make_shared<LocalServer>(demoServerOptions());
    const QDateTime now = server->now();
    DemoData::seed(*server, now);
    // A long conversation with the company that has none yet.
    QString staffID;
    for (const LocalServer::Account &account : server->accounts()) {
        if (account.user.email == DemoData::staffEmail())
            staffID = account.user.id;
    }
    const auto company = std::find_if(server->clients().cbegin(), server->clients().cend(),
                                      [](const ClientCompany &client) { return client.name == u"Officina Marchetti"_s; });
    QVERIFY(company != server->clients().cend());
    constexpr int older = 2 * int(ChatSession::historyPageLimit);
    QVERIFY(server->seedMessage(u"Il primo di tutti"_s, staffID, company->id, now.addDays(-30)));
    for (int number = 1; number < older; ++number) {
        QVERIFY(server->seedMessage(u"Messaggio "_s + QString::number(number), staffID, company->id,
                                    now.addDays(-30).addSecs(number * 60)));
    }
    const auto transport = std::make_shared<SwitchableTransport>(server);
    const std::unique_ptr<QuilloApp> app = staffOnServer(transport);
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    const QString conversationID = conversationTitled(model->session()->state(), u"Officina Marchetti"_s);
    QQuickItem *field = openComposer(ui, u"Officina Marchetti"_s);
    QVERIFY(field);
    QVERIFY(model->session()->state().hasMoreHistory(conversationID));

    ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
    const QString first = u"Il primo di tutti"_s;
    const auto focusedText = [&] {
        QQuickItem *item = ui.window()->activeFocusItem();
        QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return node ? node->text(QAccessible::Name) : QString();
    };
    // Each Up waits for the focus to move, or for older rows to come.
    const QAbstractItemModel *timeline = qobject_cast<QAbstractItemModel *>(
        ui.named(u"chatBody"_s)->property("timeline").value<QObject *>());
    QVERIFY(timeline);
    for (int step = 0; step < older + 20 && !focusedText().contains(first); ++step) {
        const QString before = focusedText();
        const int rows = timeline->rowCount();
        ui.press(Qt::Key_Up);
        QVERIFY2(QTest::qWaitFor([&] { return focusedText() != before || timeline->rowCount() > rows; }),
                 qPrintable(u"stuck on "_s + before));
    }
    QVERIFY(focusedText().contains(first));
}

void TestChatEndToEnd::deletesForEveryoneOnceConfirmed_data()
{
    QTest::addColumn<bool>("askedByKeys");
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("click") << true << true;
    QTest::newRow("keyboard") << true << false;
    QTest::newRow("all with the mouse") << false << true;
}

// "Elimina per tutti…" from an own message's menu, then the confirmation's "Elimina per
// tutti": the message is deleted for everyone, and the keyboard is back where it was.
// The question opens on "Annulla"; asked from the keyboard it shows the focus ring
// there at once, as a Tab to it would, so the red button does not pass for the one
// Return presses; asked with the mouse it shows none.
void TestChatEndToEnd::deletesForEveryoneOnceConfirmed()
{
    QFETCH(bool, askedByKeys);
    QFETCH(bool, byMouse);
    const std::unique_ptr<QuilloApp> app = staffWorkspace();
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    const QString conversationID = conversationTitled(model->session()->state(), u"Studio Conti"_s);
    QVERIFY(openComposer(ui, u"Studio Conti"_s));
    const QString clientID = sendAndAwaitStored(ui, model, conversationID, u"Da togliere"_s);
    QVERIFY(!clientID.isEmpty());
    const auto sent = [&] { return messageSentAs(model, conversationID, clientID); };
    const QString mine = bubbleName(sent(), model->session()->me()->id);

    if (askedByKeys) {
        QVERIFY(focusBubbleByKeys(ui, mine));
        ui.press(Qt::Key_Menu);
    } else {
        QQuickItem *bubble = ui.waitFor([&] {
            QQuickItem *row = ui.named(mine);
            return row ? QuickFinder::byObjectName(row, u"bubble"_s) : nullptr;
        });
        QVERIFY(bubble);
        QTest::mouseClick(ui.window(), Qt::RightButton, Qt::NoModifier, QuickFinder::centre(bubble));
    }
    QQuickItem *entry = ui.waitFor([&] { return ui.sheets().withText(u"Elimina per tutti…"_s); });
    QVERIFY(entry);
    if (askedByKeys) {
        for (int step = 0; step < 12 && !entry->property("highlighted").toBool(); ++step)
            ui.press(Qt::Key_Down);
        ui.press(Qt::Key_Return);
    } else {
        QVERIFY(ui.click(entry));
    }
    QQuickItem *confirm = ui.waitFor([&] { return ui.sheets().named(u"confirmDelete"_s); });
    QVERIFY(confirm);
    QQuickItem *cancel = ui.sheets().named(u"cancelDelete"_s);
    QTRY_VERIFY(cancel->hasActiveFocus());
    QCOMPARE(cancel->property("visualFocus").toBool(), askedByKeys);
    QCOMPARE(QuickFinder::byObjectName(cancel, u"focusRing"_s) != nullptr, askedByKeys);
    QVERIFY(!QuickFinder::byObjectName(confirm, u"focusRing"_s));
    if (byMouse) {
        QTRY_VERIFY(confirm->opacity() == 1.0);
        QVERIFY(ui.click(confirm));
    } else {
        ui.press(Qt::Key_Tab);
        QTRY_VERIFY(confirm->hasActiveFocus());
        ui.press(Qt::Key_Space);
    }
    QTRY_VERIFY(!ui.sheets().named(u"confirmDelete"_s));
    QTRY_VERIFY(sent().isDeleted());
    QTRY_COMPARE(focusedName(ui.window()), askedByKeys ? mine : u"composerField"_s);
}

// A reaction chosen with the mouse from the button beside a bubble: the keyboard stays
// in the composer, not on the button, which hides once the pointer has gone.
void TestChatEndToEnd::reactingWithTheMouseLeavesTheKeyboard()
{
    const std::unique_ptr<QuilloApp> app = staffWorkspace();
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    const QString conversationID = conversationTitled(model->session()->state(), u"Pasticceria Dolce Vita"_s);
    const QString newest = newestBubble(model, u"Pasticceria Dolce Vita"_s);
    QQuickItem *field = openComposer(ui, u"Pasticceria Dolce Vita"_s);
    QVERIFY(field);
    QQuickItem *bubble = ui.waitFor([&] { return ui.named(newest); });
    QVERIFY(bubble);

    QTest::mouseMove(ui.window(), QuickFinder::centre(bubble->property("frame").value<QQuickItem *>()));
    QQuickItem *react = ui.waitFor([&] { return ui.named(u"reactButton"_s); });
    QVERIFY(react);
    QVERIFY(ui.click(react));
    QQuickItem *thumbs = ui.waitFor([&] { return ui.sheets().withText(u"👍"_s); });
    QVERIFY(thumbs);
    QVERIFY(ui.click(thumbs));
    const QString myID = model->session()->me()->id;
    QTRY_VERIFY(std::any_of(messagesIn(model, conversationID).last().reactions.cbegin(),
                            messagesIn(model, conversationID).last().reactions.cend(), [&](const Reaction &reaction) {
                                return reaction.emoji == u"👍"_s && reaction.userIDs.contains(myID);
                            }));
    QTRY_VERIFY(field->hasActiveFocus());
}

QTEST_MAIN(TestChatEndToEnd)

#include "tst_chatendtoend.moc"
