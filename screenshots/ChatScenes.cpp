// The chat screen: a group conversation showing every kind of row, the context menu,
// the receipts popover, search marks and no result, the composer's modes, the waiting
// banner, the hover buttons with the quick reactions, the delete confirmation, the
// alert of a failed action and a message focused from the keyboard.

#include "ChatStateFixture.h"
#include "FakePeer.h"
#include "FakeTransport.h"
#include "QuickFinder.h"
#include "MemorySessionStore.h"
#include "QuilloApp.h"
#include "Screenshots.h"
#include "controllers/ComposerController.h"
#include "controllers/SearchController.h"
#include "controllers/TimelineModel.h"
#include "model/AppModel.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"
#include "wire/ServerPayloads.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;
using ChatStateFixture::clientUser;
using ChatStateFixture::user;

namespace {

const QString groupID = u"g-vetrine"_s;

struct Line {
    QString author;
    QString text;
    QDateTime sentAt;
};

// A group of the firm and a client company: yesterday's and today's messages, with a
// quote, reactions, an edit, a deletion, and own messages in every state.
ChatState groupState()
{
    ChatState state;
    state.me = user(u"me"_s, u"Giulia Neri"_s);
    state.organization = u"Orvel"_s;
    for (const User &person : {*state.me, clientUser(u"u2"_s, u"Anna Bianchi"_s, u"k-ottica"_s),
                               clientUser(u"u3"_s, u"Bruno Verdi"_s, u"k-ottica"_s), user(u"u4"_s, u"Carla Russo"_s)})
        state.users.insert(person.id, person);

    const QDateTime today = QDateTime(QDate::currentDate(), QTime(0, 0)).toUTC();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime yesterday = today.addDays(-1);
    const QList<Line> lines{
        {u"u2"_s, u"Buongiorno a tutti! Ho caricato le foto della vetrina nuova."_s, yesterday.addSecs(9 * 3600 + 720)},
        {u"u3"_s, u"Bellissime. Per la città di Verona serve anche la versione verticale?"_s,
         yesterday.addSecs(9 * 3600 + 900)},
        {u"me"_s, u"Sì, la preparo io entro domani. I dettagli sono su https://orvel.example/vetrine"_s,
         yesterday.addSecs(9 * 3600 + 1200)},
        {u"u4"_s, u"Perfetto, grazie Giulia"_s, yesterday.addSecs(9 * 3600 + 1860)},
        {u"u2"_s, u"Una domanda sui colori: il blu è quello del logo?"_s, now.addSecs(-3000)},
        {u"me"_s, u"Esatto, lo stesso blu del logo."_s, now.addSecs(-2900)},
        {u"u3"_s, u"(eliminato)"_s, now.addSecs(-2000)},
        {u"u2"_s, u"Allora aspettiamo la bozza 🙂"_s, now.addSecs(-1500)},
        {u"u3"_s, u"Io intanto avviso il negozio di Città Alta."_s, now.addSecs(-1440)},
        {u"me"_s, u"Bozza pronta entro le 17."_s, now.addSecs(-600)},
    };
    QList<ChatMessage> messages;
    for (const Line &line : lines) {
        ChatMessage message;
        message.seq = messages.size() + 1;
        message.id = u"m"_s + QString::number(message.seq);
        message.clientID = u"c"_s + QString::number(message.seq);
        message.conversationID = groupID;
        message.authorID = line.author;
        message.text = line.text;
        message.sentAt = line.sentAt;
        messages.append(message);
    }
    messages[3].reactions = {Reaction{u"👍"_s, {u"me"_s, u"u2"_s}}};
    messages[5].replyToSeq = 5;
    messages[5].reply = QuotedMessage{5, u"u2"_s, messages[4].text, false};
    messages[5].editedAt = now.addSecs(-2800);
    messages[6].deletedAt = now.addSecs(-1900);
    messages[6].text.clear();
    messages[7].reactions = {Reaction{u"\u2764\uFE0F"_s, {u"u3"_s}}};

    Conversation group;
    group.id = groupID;
    group.kind = ConversationKind::Group;
    group.title = u"Vetrine di primavera"_s;
    group.memberIDs = QList<QString>{u"me"_s, u"u2"_s, u"u3"_s, u"u4"_s};
    group.lastSeq = messages.size();
    group.lastMessage = messages.last();
    // Own messages: 3 read by all, 6 delivered to all, 10 only sent.
    group.reads = {{u"me"_s, 7}, {u"u2"_s, 9}, {u"u3"_s, 9}, {u"u4"_s, 4}};
    group.delivered = {{u"me"_s, 10}, {u"u2"_s, 9}, {u"u3"_s, 9}, {u"u4"_s, 8}};
    state.conversations.insert(group.id, group);
    state.messages.insert(group.id, messages);
    state.historyStart.insert(group.id, 1);
    state.outbox = {
        PendingMessage{u"p1"_s, groupID, u"Vi mando anche il PDF con le misure."_s, now.addSecs(-120),
                       u"Il server non ha risposto in tempo. Riprova."_s, std::nullopt},
        PendingMessage{u"p2"_s, groupID, u"Arrivo in negozio tra poco."_s, now.addSecs(-30), std::nullopt,
                       std::nullopt},
    };
    return state;
}

// A live session restored from the saved state above, on a peer that holds the same
// chat, answers the receipts and never acknowledges new sends (they stay "sending").
std::unique_ptr<ChatSession> groupSession(const ClientInfo &clientInfo, bool reachable)
{
    const ChatState saved = groupState();
    auto transport = std::make_shared<FakeTransport>();
    transport->refuses = !reachable;
    auto peer = std::make_shared<FakePeer>(*saved.me);
    peer->users = saved.users.values();
    peer->conversations = saved.conversations;
    for (auto it = saved.messages.cbegin(); it != saved.messages.cend(); ++it)
        peer->messages.insert(it.key(), it.value());
    peer->acknowledges = false;
    transport->responder = [peer](FakeConnection &connection, const ClientFrame &frame) {
        if (frame.kind != ClientFrame::Kind::Receipts)
            return peer->answer(connection, frame);
        const auto &request = frame.get<ReceiptsRequest>();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        ReceiptsReply reply{request.id, request.conversationID, request.seq,
                            {ReceiptEntry{u"u4"_s, now.addSecs(-2850), std::nullopt},
                             ReceiptEntry{u"u3"_s, now.addSecs(-2880), now.addSecs(-1500)},
                             ReceiptEntry{u"u2"_s, now.addSecs(-2890), now.addSecs(-2860)}}};
        connection.deliver(ServerFrame::receipts(reply));
    };
    auto store = std::make_shared<MemorySessionStore>();
    store->credentials = SessionCredentials{QUrl(u"wss://chat.example/ws"_s), u"token"_s, saved.me->id};
    store->states.insert(saved.me->id, saved);
    auto session = std::make_unique<ChatSession>(transport, store, clientInfo,
                                                 Backoff(Backoff::Seconds(30), Backoff::Seconds(30), 0));
    session->restore();
    return session;
}

// The controllers belong to the conversation's screen inside the chat view.
template<typename Controller>
Controller *controllerOf(QQuickItem *chat)
{
    QQuickItem *body = QuickFinder::byObjectName(chat, u"chatBody"_s);
    return body ? body->findChild<Controller *>() : nullptr;
}

// The program with the chat screen of the group laid over its window, as the
// workspace shows it; `prepare` drives the screen before the picture.
void shoot(Screenshots &camera, const QString &name, bool reachable,
           const std::function<bool(QQuickItem *chat)> &prepare)
{
    QuilloApp app({[reachable](const ClientInfo &info) { return groupSession(info, reachable); }, false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    AppModel *model = app.model();
    if (!Screenshots::waitUntil([&] { return model->screen() == AppModel::Screen::Workspace; }))
        return camera.fail(u"the workspace never appeared"_s);
    if (reachable
        && !Screenshots::waitUntil(
            [&] { return model->session()->status().kind() == ConnectionStatus::Kind::Online; }))
        return camera.fail(u"the session never came online"_s);
    if (!reachable
        && !Screenshots::waitUntil(
            [&] { return model->session()->status().kind() == ConnectionStatus::Kind::Waiting; }))
        return camera.fail(u"the session never waited"_s);

    QQuickWindow *window = app.windows()->mainWindow();
    window->resize(820, 1000);
    QQmlComponent component(app.engine());
    component.setData("import QtQuick\nimport Quillo\nChatView { anchors.fill: parent; z: 10 }", QUrl());
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{u"model"_s, QVariant::fromValue(model)}, {u"conversationID"_s, groupID}}));
    auto *chat = qobject_cast<QQuickItem *>(object.get());
    if (!chat)
        return camera.fail(component.errorString());
    chat->setParentItem(window->contentItem());
    auto *timeline = controllerOf<TimelineModel>(chat);
    if (!Screenshots::waitUntil([&] { return timeline && timeline->count() > 10; }))
        return camera.fail(u"the messages never showed"_s);
    Screenshots::waitUntil([] { return false; }, 400); // the first layout and scroll
    if (!prepare(chat))
        return camera.fail(u"the scene could not be set up"_s);
    Screenshots::waitUntil([] { return false; }, 500);
    camera.take(window, name);
}

QQuickItem *bubbleOf(QQuickItem *chat, const QString &key)
{
    return QuickFinder::byObjectName(chat, u"message-"_s + key);
}

void conversation(Screenshots &camera)
{
    shoot(camera, u"chat-group"_s, true, [](QQuickItem *) { return true; });
}

void contextMenu(Screenshots &camera)
{
    shoot(camera, u"chat-menu"_s, true, [](QQuickItem *chat) {
        QQuickItem *bubble = bubbleOf(chat, u"mine:c6"_s);
        return bubble && QMetaObject::invokeMethod(bubble, "openMenu", Q_ARG(QVariant, 40), Q_ARG(QVariant, 30));
    });
}

void messageInfo(Screenshots &camera)
{
    shoot(camera, u"chat-info"_s, true, [](QQuickItem *chat) {
        QQuickItem *bubble = bubbleOf(chat, u"mine:c6"_s);
        if (!bubble)
            return false;
        bubble->setProperty("showsInfo", true);
        Screenshots::waitUntil([] { return false; }, 600); // the receipts arrive
        return true;
    });
}

void search(Screenshots &camera)
{
    shoot(camera, u"chat-search"_s, true, [](QQuickItem *chat) {
        auto *search = controllerOf<SearchController>(chat);
        search->toggle();
        search->setQuery(u"citta"_s);
        return search->count() == 2;
    });
}

void reply(Screenshots &camera)
{
    shoot(camera, u"chat-composer-reply"_s, true, [](QQuickItem *chat) {
        auto *composer = controllerOf<ComposerController>(chat);
        composer->reply(u"from:u2:c5"_s);
        composer->setText(u"Sì, il blu Pantone 2945"_s);
        return composer->hasBanner();
    });
}

void edit(Screenshots &camera)
{
    shoot(camera, u"chat-composer-edit"_s, true, [](QQuickItem *chat) {
        auto *composer = controllerOf<ComposerController>(chat);
        composer->edit(u"mine:c10"_s);
        return composer->isEditing();
    });
}

void overLimit(Screenshots &camera)
{
    shoot(camera, u"chat-composer-limit"_s, true, [](QQuickItem *chat) {
        auto *composer = controllerOf<ComposerController>(chat);
        QString text;
        while (text.size() < 4012)
            text += u"Le misure della vetrina sono in allegato. "_s;
        composer->setText(text.left(4012));
        return !composer->overLimitText().isEmpty();
    });
}

// The pointer over a bubble: its react and reply buttons, the quick reactions open.
void hoverButtons(Screenshots &camera)
{
    shoot(camera, u"chat-hover"_s, true, [](QQuickItem *chat) {
        QQuickItem *list = QuickFinder::byObjectName(chat, u"chatList"_s);
        QQuickItem *bubble = bubbleOf(chat, u"from:u2:c5"_s);
        if (!list || !bubble)
            return false;
        list->setProperty("hoveredKey", u"from:u2:c5"_s);
        Screenshots::waitUntil([] { return false; }, 200); // the buttons fade in
        bubble->setProperty("showsEmoji", true);
        return true;
    });
}

// What a row makes when one of its actions is first used: the session calls, the
// confirmation and the alert.
QObject *actionsHostOf(QQuickItem *chat, const QString &key)
{
    QQuickItem *bubble = bubbleOf(chat, key);
    QVariant host;
    if (!bubble || !QMetaObject::invokeMethod(bubble, "ensureHost", Q_RETURN_ARG(QVariant, host)))
        return nullptr;
    return host.value<QObject *>();
}

void deleteConfirmation(Screenshots &camera)
{
    shoot(camera, u"chat-delete"_s, true, [](QQuickItem *chat) {
        QObject *host = actionsHostOf(chat, u"mine:c6"_s);
        return host && host->setProperty("confirmsDelete", true);
    });
}

// A reaction asked for while the session waits to reconnect: the alert in its words.
void errorAlert(Screenshots &camera)
{
    shoot(camera, u"chat-error"_s, false, [](QQuickItem *chat) {
        QObject *host = actionsHostOf(chat, u"from:u2:c5"_s);
        auto *actions = host ? host->property("actions").value<QObject *>() : nullptr;
        return actions && QMetaObject::invokeMethod(actions, "toggleReaction", Q_ARG(QString, u"👍"_s));
    });
}

void noResults(Screenshots &camera)
{
    shoot(camera, u"chat-search-none"_s, true, [](QQuickItem *chat) {
        auto *search = controllerOf<SearchController>(chat);
        search->toggle();
        search->setQuery(u"preventivo"_s);
        return search->count() == 0;
    });
}

// A message reached from the keyboard, with its focus ring.
void keyboardFocus(Screenshots &camera)
{
    shoot(camera, u"chat-keyboard"_s, true, [](QQuickItem *chat) {
        QQuickItem *list = QuickFinder::byObjectName(chat, u"chatList"_s);
        QVariant focused;
        return list && QMetaObject::invokeMethod(list, "focusMessages", Q_RETURN_ARG(QVariant, focused))
               && focused.toBool();
    });
}

void waiting(Screenshots &camera)
{
    shoot(camera, u"chat-waiting"_s, false, [](QQuickItem *) { return true; });
}

const int registered = Screenshots::add(u"chat-group"_s, conversation) + Screenshots::add(u"chat-menu"_s, contextMenu)
                       + Screenshots::add(u"chat-info"_s, messageInfo) + Screenshots::add(u"chat-search"_s, search)
                       + Screenshots::add(u"chat-composer-reply"_s, reply)
                       + Screenshots::add(u"chat-composer-edit"_s, edit)
                       + Screenshots::add(u"chat-composer-limit"_s, overLimit)
                       + Screenshots::add(u"chat-waiting"_s, waiting)
                       + Screenshots::add(u"chat-hover"_s, hoverButtons)
                       + Screenshots::add(u"chat-delete"_s, deleteConfirmation)
                       + Screenshots::add(u"chat-error"_s, errorAlert)
                       + Screenshots::add(u"chat-search-none"_s, noResults)
                       + Screenshots::add(u"chat-keyboard"_s, keyboardFocus);

} // namespace
