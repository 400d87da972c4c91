// The chat screen in the real program: a demonstration's conversation opened in the
// main window, a message typed and sent with the keyboard, the simulated reply shown,
// the list still at the bottom; and a message with a link read by assistive
// technology while its screen closes.

#include "AwaitTask.h"
#include "FakeTransport.h"
#include "QuickFinder.h"
#include "MemorySessionStore.h"
#include "QuilloApp.h"
#include "model/AppModel.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"

#include <QAccessible>
#include <QApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<ChatSession> unreachableSession(const ClientInfo &clientInfo)
{
    auto transport = std::make_shared<FakeTransport>();
    transport->refuses = true;
    return std::make_unique<ChatSession>(transport, std::make_shared<MemorySessionStore>(), clientInfo,
                                         Backoff(Backoff::Seconds(30), Backoff::Seconds(30), 0));
}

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

} // namespace

class TestChatEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typeSendAndSeeTheReply();

private:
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

    // Assistive technology reads the text with its link as plain text; the rich text
    // item (whose link children Qt cannot tear down safely) is not in the tree.
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    QVERIFY(root);
    QAccessible::Id textID = 0;
    for (QAccessibleInterface *node : descendants(root)) {
        QVERIFY(node->role() != QAccessible::Link);
        if (node->text(QAccessible::Name) == text)
            textID = QAccessible::uniqueId(node);
    }
    QVERIFY(textID != 0);

    // The screen closes while a reader holds on to the text: nothing dangles.
    model->setSelectedConversationID({});
    delete chat;
    QTRY_VERIFY(!QAccessible::accessibleInterface(textID));
    for (QAccessibleInterface *node : descendants(QAccessible::queryAccessibleInterface(window)))
        QVERIFY(node->text(QAccessible::Name) != text);
}

QTEST_MAIN(TestChatEndToEnd)

#include "tst_chatendtoend.moc"
