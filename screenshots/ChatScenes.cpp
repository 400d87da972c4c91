// The chat screen: a group conversation showing every kind of row, the context menu,
// the receipts popover (also loading and failed), search marks, no result and the
// search further back, the composer's modes, the waiting, connecting and offline
// banners, the hover buttons with the quick reactions, the delete confirmation (also
// asked from the keyboard), the alert of a failed action, a message focused from the
// keyboard (also one with reactions, the ring around its chips), the menu's reactions,
// the typing row, the to-bottom button with its count and the row of older messages.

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

#include <QCoreApplication>
#include <QKeyEvent>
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
// quote, reactions, an edit, a deletion, and own messages in every state. With
// `olderOnServer` messages, those come first and the device holds none of them.
ChatState groupState(qint64 olderOnServer = 0)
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
        message.seq = olderOnServer + messages.size() + 1;
        message.id = u"m"_s + QString::number(message.seq);
        message.clientID = u"c"_s + QString::number(messages.size() + 1);
        message.conversationID = groupID;
        message.authorID = line.author;
        message.text = line.text;
        message.sentAt = line.sentAt;
        messages.append(message);
    }
    messages[3].reactions = {Reaction{u"👍"_s, {u"me"_s, u"u2"_s}}};
    messages[5].replyToSeq = messages[4].seq;
    messages[5].reply = QuotedMessage{messages[4].seq, u"u2"_s, messages[4].text, false};
    messages[5].editedAt = now.addSecs(-2800);
    messages[6].deletedAt = now.addSecs(-1900);
    messages[6].text.clear();
    messages[7].reactions = {Reaction{u"\u2764\uFE0F"_s, {u"u3"_s}}};

    Conversation group;
    group.id = groupID;
    group.kind = ConversationKind::Group;
    group.title = u"Vetrine di primavera"_s;
    group.memberIDs = QList<QString>{u"me"_s, u"u2"_s, u"u3"_s, u"u4"_s};
    group.lastSeq = messages.last().seq;
    group.lastMessage = messages.last();
    // Own messages: 3 read by all, 6 delivered to all, 10 only sent.
    const auto seq = [olderOnServer](qint64 nth) { return olderOnServer + nth; };
    group.reads = {{u"me"_s, seq(7)}, {u"u2"_s, seq(9)}, {u"u3"_s, seq(9)}, {u"u4"_s, seq(4)}};
    group.delivered = {{u"me"_s, seq(10)}, {u"u2"_s, seq(9)}, {u"u3"_s, seq(9)}, {u"u4"_s, seq(8)}};
    state.conversations.insert(group.id, group);
    state.messages.insert(group.id, messages);
    if (olderOnServer == 0)
        state.historyStart.insert(group.id, 1);
    state.outbox = {
        PendingMessage{u"p1"_s, groupID, u"Vi mando anche il PDF con le misure."_s, now.addSecs(-120),
                       u"Il server non ha risposto in tempo. Riprova."_s, std::nullopt},
        PendingMessage{u"p2"_s, groupID, u"Arrivo in negozio tra poco."_s, now.addSecs(-30), std::nullopt,
                       std::nullopt},
    };
    return state;
}

// The server of a scene: the transport the session connects through, and how the peer
// behind it, which holds the same chat, treats the session.
struct Server {
    enum class Receipts { Answered, Unanswered, Failed };

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    ChatState saved = groupState();
    bool reachable = true;
    // Without it, the connection opens but the server never says welcome.
    bool welcomes = true;
    bool answersHistory = true;
    Receipts receipts = Receipts::Answered;

    static Server refusing()
    {
        Server server;
        server.reachable = false;
        return server;
    }
    ConnectionStatus::Kind awaitedStatus() const
    {
        if (!reachable)
            return ConnectionStatus::Kind::Waiting;
        return welcomes ? ConnectionStatus::Kind::Online : ConnectionStatus::Kind::Connecting;
    }
    // Delivers `frame` on the session's connection.
    bool deliver(ServerFrame frame) const
    {
        const auto connection = transport->last();
        if (!connection)
            return false;
        connection->deliver(std::move(frame));
        return true;
    }
};

ReceiptsReply receiptsOf(const ReceiptsRequest &request)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return {request.id, request.conversationID, request.seq,
            {ReceiptEntry{u"u4"_s, now.addSecs(-2850), std::nullopt},
             ReceiptEntry{u"u3"_s, now.addSecs(-2880), now.addSecs(-1500)},
             ReceiptEntry{u"u2"_s, now.addSecs(-2890), now.addSecs(-2860)}}};
}

// A live session restored from the server's saved state; its peer never acknowledges
// new sends (they stay "sending").
std::unique_ptr<ChatSession> groupSession(const ClientInfo &clientInfo, const Server &server)
{
    const ChatState &saved = server.saved;
    const auto &transport = server.transport;
    transport->refuses = !server.reachable;
    auto peer = std::make_shared<FakePeer>(*saved.me);
    peer->users = saved.users.values();
    peer->conversations = saved.conversations;
    for (auto it = saved.messages.cbegin(); it != saved.messages.cend(); ++it)
        peer->messages.insert(it.key(), it.value());
    peer->acknowledges = false;
    peer->silentFirstReply = !server.welcomes;
    transport->responder = [peer, answersHistory = server.answersHistory,
                            receipts = server.receipts](FakeConnection &connection, const ClientFrame &frame) {
        if (frame.kind == ClientFrame::Kind::History && !answersHistory)
            return;
        if (frame.kind != ClientFrame::Kind::Receipts)
            return peer->answer(connection, frame);
        const auto &request = frame.get<ReceiptsRequest>();
        switch (receipts) {
        case Server::Receipts::Answered:
            connection.deliver(ServerFrame::receipts(receiptsOf(request)));
            break;
        case Server::Receipts::Unanswered:
            break;
        case Server::Receipts::Failed:
            connection.deliver(ServerFrame::error(
                ServerError{request.id, u"internal_error"_s, u"Il server non ha potuto leggere le conferme."_s, {}}));
            break;
        }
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

// The chat's search, open and looking for `query`.
SearchController *searchingFor(QQuickItem *chat, const QString &query)
{
    auto *search = controllerOf<SearchController>(chat);
    search->toggle();
    search->setQuery(query);
    return search;
}

// The program with the chat screen of the group laid over its window, as the
// workspace shows it; `prepare` drives the screen before the picture.
void shoot(Screenshots &camera, const QString &name, const Server &server,
           const std::function<bool(QQuickItem *chat)> &prepare)
{
    QuilloApp app({[&server](const ClientInfo &info) { return groupSession(info, server); }, false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    AppModel *model = app.model();
    if (!Screenshots::waitUntil([&] { return model->screen() == AppModel::Screen::Workspace; }))
        return camera.fail(u"the workspace never appeared"_s);
    if (!Screenshots::waitUntil([&] { return model->session()->status().kind() == server.awaitedStatus(); }))
        return camera.fail(u"the session never reached the status of the scene"_s);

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
    shoot(camera, u"chat-group"_s, Server(), [](QQuickItem *) { return true; });
}

// The context menu of one message.
void menuOf(Screenshots &camera, const QString &name, const QString &key)
{
    shoot(camera, name, Server(), [key](QQuickItem *chat) {
        QQuickItem *bubble = bubbleOf(chat, key);
        return bubble && QMetaObject::invokeMethod(bubble, "openMenu", Q_ARG(QVariant, 40), Q_ARG(QVariant, 30));
    });
}

void contextMenu(Screenshots &camera)
{
    menuOf(camera, u"chat-menu"_s, u"mine:c6"_s);
}

// A message with a link: its menu opens and copies it.
void linkMenu(Screenshots &camera)
{
    menuOf(camera, u"chat-menu-link"_s, u"mine:c3"_s);
}

void messageInfo(Screenshots &camera)
{
    shoot(camera, u"chat-info"_s, Server(), [](QQuickItem *chat) {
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
    shoot(camera, u"chat-search"_s, Server(), [](QQuickItem *chat) {
        const SearchController *search = searchingFor(chat, u"citta"_s);
        return search->count() == 2;
    });
}

void reply(Screenshots &camera)
{
    shoot(camera, u"chat-composer-reply"_s, Server(), [](QQuickItem *chat) {
        auto *composer = controllerOf<ComposerController>(chat);
        composer->reply(u"from:u2:c5"_s);
        composer->setText(u"Sì, il blu Pantone 2945"_s);
        return composer->hasBanner();
    });
}

void edit(Screenshots &camera)
{
    shoot(camera, u"chat-composer-edit"_s, Server(), [](QQuickItem *chat) {
        auto *composer = controllerOf<ComposerController>(chat);
        composer->edit(u"mine:c10"_s);
        return composer->isEditing();
    });
}

void overLimit(Screenshots &camera)
{
    shoot(camera, u"chat-composer-limit"_s, Server(), [](QQuickItem *chat) {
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
    shoot(camera, u"chat-hover"_s, Server(), [](QQuickItem *chat) {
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
    shoot(camera, u"chat-delete"_s, Server(), [](QQuickItem *chat) {
        QObject *host = actionsHostOf(chat, u"mine:c6"_s);
        return host && host->setProperty("confirmsDelete", true);
    });
}

// The same question asked from the keyboard, from a message reached with it: the ring
// is on "Annulla", which has the keyboard.
void deleteConfirmationByKeys(Screenshots &camera)
{
    shoot(camera, u"chat-delete-keyboard"_s, Server(), [](QQuickItem *chat) {
        QQuickItem *list = QuickFinder::byObjectName(chat, u"chatList"_s);
        QVariant focused;
        if (!list || !QMetaObject::invokeMethod(list, "focusMessages", Q_RETURN_ARG(QVariant, focused))
            || !focused.toBool())
            return false;
        // A key, as the ones that open the message's menu and choose its item.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        QCoreApplication::sendEvent(chat->window(), &press);
        QCoreApplication::sendEvent(chat->window(), &release);
        QObject *host = actionsHostOf(chat, u"mine:c6"_s);
        return host && host->setProperty("confirmsDelete", true);
    });
}

// A reaction asked for while the session waits to reconnect: the alert in its words.
void errorAlert(Screenshots &camera)
{
    shoot(camera, u"chat-error"_s, Server::refusing(), [](QQuickItem *chat) {
        QObject *host = actionsHostOf(chat, u"from:u2:c5"_s);
        auto *actions = host ? host->property("actions").value<QObject *>() : nullptr;
        return actions && QMetaObject::invokeMethod(actions, "toggleReaction", Q_ARG(QString, u"👍"_s));
    });
}

void noResults(Screenshots &camera)
{
    shoot(camera, u"chat-search-none"_s, Server(), [](QQuickItem *chat) {
        const SearchController *search = searchingFor(chat, u"preventivo"_s);
        return search->count() == 0;
    });
}

// A message reached from the keyboard, with its focus ring.
void keyboardFocus(Screenshots &camera)
{
    shoot(camera, u"chat-keyboard"_s, Server(), [](QQuickItem *chat) {
        QQuickItem *list = QuickFinder::byObjectName(chat, u"chatList"_s);
        QVariant focused;
        return list && QMetaObject::invokeMethod(list, "focusMessages", Q_RETURN_ARG(QVariant, focused))
               && focused.toBool();
    });
}

// A message with reactions reached from the keyboard: the ring goes around its chips.
void keyboardFocusOnReactions(Screenshots &camera)
{
    shoot(camera, u"chat-keyboard-reactions"_s, Server(), [](QQuickItem *chat) {
        QQuickItem *list = QuickFinder::byObjectName(chat, u"chatList"_s);
        auto *timeline = controllerOf<TimelineModel>(chat);
        return list && timeline
               && QMetaObject::invokeMethod(list, "focusIndex", Q_ARG(QVariant, timeline->indexOfKey(u"from:u4:c4"_s)));
    });
}

// The menu's reactions, opened from the keyboard: their emoji as large as the picker's.
void reactionMenu(Screenshots &camera)
{
    shoot(camera, u"chat-menu-reactions"_s, Server(), [](QQuickItem *chat) {
        QQuickItem *bubble = bubbleOf(chat, u"from:u2:c5"_s);
        if (!bubble || !QMetaObject::invokeMethod(bubble, "openMenuByKey"))
            return false;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(chat->window(), &press);
        QCoreApplication::sendEvent(chat->window(), &release);
        return true;
    });
}

void waiting(Screenshots &camera)
{
    shoot(camera, u"chat-waiting"_s, Server::refusing(), [](QQuickItem *) { return true; });
}

// Someone writing: the typing row under the last message.
void typing(Screenshots &camera)
{
    const Server server;
    shoot(camera, u"chat-typing"_s, server, [&server](QQuickItem *) {
        return server.deliver(ServerFrame::typing(TypingEvent{groupID, u"u2"_s, true}));
    });
}

QQuickItem *scrollToTop(QQuickItem *chat)
{
    QQuickItem *list = QuickFinder::byObjectName(chat, u"chatList"_s);
    auto *view = list ? list->property("view").value<QQuickItem *>() : nullptr;
    if (!view)
        return nullptr;
    view->setProperty("contentY", list->property("topY"));
    Screenshots::waitUntil([] { return false; }, 300); // the list settles
    return list;
}

// Messages of Bruno Verdi arriving after the last saved one, from the `nth` on.
void arrive(const Server &server, const QStringList &texts, qint64 nth)
{
    const ChatMessage last = server.saved.messages.value(groupID).constLast();
    for (const QString &text : texts) {
        ChatMessage message = last;
        message.seq += nth++;
        message.id = u"m"_s + QString::number(message.seq);
        message.clientID = u"n"_s + QString::number(message.seq);
        message.authorID = u"u3"_s;
        message.text = text;
        message.sentAt = QDateTime::currentDateTimeUtc();
        server.deliver(ServerFrame::message(MessageEvent{message}));
    }
}

// Read up at the start while three messages arrive: the to-bottom button counts them.
void toBottom(Screenshots &camera)
{
    const Server server;
    shoot(camera, u"chat-to-bottom"_s, server, [&server](QQuickItem *chat) {
        auto *timeline = controllerOf<TimelineModel>(chat);
        // Enough to scroll through, read as they come.
        const QStringList earlier{u"Ho sentito il negozio."_s, u"Dicono che la vetrina è libera da lunedì."_s,
                                  u"Il vetro però va pulito prima."_s, u"Chiedo a loro se possono farlo."_s,
                                  u"Confermato, lo fanno venerdì."_s, u"Vi giro le foto di oggi."_s};
        arrive(server, earlier, 1);
        const qint64 lastSeq = server.saved.messages.value(groupID).constLast().seq + earlier.size();
        if (!Screenshots::waitUntil([&] { return timeline->lastSeq() == lastSeq; }))
            return false;
        Screenshots::waitUntil([] { return false; }, 600); // the list follows them
        timeline->markSeen();
        QQuickItem *list = scrollToTop(chat);
        if (!list || list->property("atBottom").toBool())
            return false;
        const QStringList later{u"Ci servono le misure esatte del vetro."_s, u"Le mando io stasera."_s,
                                u"Anzi, domattina."_s};
        arrive(server, later, earlier.size() + 1);
        return Screenshots::waitUntil([&] { return timeline->newCount() == later.size(); });
    });
}

// The group's earlier messages are still on the server.
Server withOlderHistory(Server server)
{
    server.saved = groupState(40);
    server.answersHistory = false;
    return server;
}

// At the start of what the device holds: older messages on their way.
void loadingOlder(Screenshots &camera)
{
    shoot(camera, u"chat-older-loading"_s, withOlderHistory(Server()), [](QQuickItem *chat) {
        auto *timeline = controllerOf<TimelineModel>(chat);
        return scrollToTop(chat) && Screenshots::waitUntil([&] { return timeline->isLoadingOlder(); });
    });
}

// The same while the server cannot be reached: the link to load them.
void olderLink(Screenshots &camera)
{
    shoot(camera, u"chat-older"_s, withOlderHistory(Server::refusing()), [](QQuickItem *chat) {
        auto *timeline = controllerOf<TimelineModel>(chat);
        return scrollToTop(chat) && timeline->hasMoreHistory() && !timeline->isLoadingOlder();
    });
}

// No match among the messages on the device, while older ones are on the server.
void searchOlder(Screenshots &camera)
{
    shoot(camera, u"chat-search-older"_s, withOlderHistory(Server()), [](QQuickItem *chat) {
        const SearchController *search = searchingFor(chat, u"preventivo"_s);
        return search->count() == 0 && search->hasOlder();
    });
}

// The connection open, the server not answering yet.
void connecting(Screenshots &camera)
{
    Server server;
    server.welcomes = false;
    shoot(camera, u"chat-connecting"_s, server, [](QQuickItem *) { return true; });
}

// The session stopped: the line with its retry.
void offline(Screenshots &camera)
{
    shoot(camera, u"chat-offline"_s, Server(), [](QQuickItem *chat) {
        auto *model = chat->property("model").value<AppModel *>();
        model->session()->stop();
        return model->session()->status().kind() == ConnectionStatus::Kind::Offline;
    });
}

// The information popover of an own message while the receipts are on their way, and
// once the server failed them.
void infoWithReceipts(Screenshots &camera, const QString &name, Server::Receipts receipts)
{
    Server server;
    server.receipts = receipts;
    shoot(camera, name, server, [](QQuickItem *chat) {
        QQuickItem *bubble = bubbleOf(chat, u"mine:c6"_s);
        return bubble && bubble->setProperty("showsInfo", true);
    });
}

void infoLoading(Screenshots &camera)
{
    infoWithReceipts(camera, u"chat-info-loading"_s, Server::Receipts::Unanswered);
}

void infoFailed(Screenshots &camera)
{
    infoWithReceipts(camera, u"chat-info-failed"_s, Server::Receipts::Failed);
}

const int registered = Screenshots::add(u"chat-group"_s, conversation) + Screenshots::add(u"chat-menu"_s, contextMenu)
                       + Screenshots::add(u"chat-menu-link"_s, linkMenu)
                       + Screenshots::add(u"chat-info"_s, messageInfo) + Screenshots::add(u"chat-search"_s, search)
                       + Screenshots::add(u"chat-composer-reply"_s, reply)
                       + Screenshots::add(u"chat-composer-edit"_s, edit)
                       + Screenshots::add(u"chat-composer-limit"_s, overLimit)
                       + Screenshots::add(u"chat-waiting"_s, waiting)
                       + Screenshots::add(u"chat-hover"_s, hoverButtons)
                       + Screenshots::add(u"chat-delete"_s, deleteConfirmation)
                       + Screenshots::add(u"chat-delete-keyboard"_s, deleteConfirmationByKeys)
                       + Screenshots::add(u"chat-error"_s, errorAlert)
                       + Screenshots::add(u"chat-search-none"_s, noResults)
                       + Screenshots::add(u"chat-keyboard"_s, keyboardFocus)
                       + Screenshots::add(u"chat-keyboard-reactions"_s, keyboardFocusOnReactions)
                       + Screenshots::add(u"chat-menu-reactions"_s, reactionMenu)
                       + Screenshots::add(u"chat-typing"_s, typing) + Screenshots::add(u"chat-to-bottom"_s, toBottom)
                       + Screenshots::add(u"chat-older-loading"_s, loadingOlder)
                       + Screenshots::add(u"chat-older"_s, olderLink)
                       + Screenshots::add(u"chat-search-older"_s, searchOlder)
                       + Screenshots::add(u"chat-connecting"_s, connecting)
                       + Screenshots::add(u"chat-offline"_s, offline)
                       + Screenshots::add(u"chat-info-loading"_s, infoLoading)
                       + Screenshots::add(u"chat-info-failed"_s, infoFailed);

} // namespace
