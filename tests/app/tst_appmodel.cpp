// The application model: what counts as on screen, the notifications of incoming
// messages and where replies and clicks go, the badge, and demonstrations.

#include "AppModelFixture.h"
#include "AwaitTask.h"
#include "ChatStateFixture.h"
#include "FakePeer.h"
#include "demo/DemoSessionFactory.h"
#include "platform/NetworkPath.h"
#include "support/PendingEvents.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ChatStateFixture;
using WindowState = MainWindowHost::WindowState;

namespace {

// "me" with the given role and one conversation per id: direct ones of client "k1"
// unless their id starts with "g".
ChatState stateOf(Role role, const QStringList &conversationIDs, qint64 lastSeq = 3)
{
    // No read marker is set here, so each conversation starts with `lastSeq` unread messages: 3 by
    // default, and 500 where the badge test asks for it. Tests that compare unread counts depend
    // on this.
    ChatState state;
    state.me = user(meID, u"Io Stesso"_s, role);
    state.organization = u"Orvel"_s;
    state.users.insert(meID, *state.me);
    state.users.insert(otherID, user(otherID, u"Anna Bianchi"_s));
    for (const QString &id : conversationIDs) {
        Conversation made = conversation(id, lastSeq);
        // Only the first letter of the id decides the kind, so "g1" is a group and "c1" a direct
        // conversation. A new id starting with "g" changes the titles and summaries expected of
        // it.
        made.kind = id.startsWith(u'g') ? ConversationKind::Group : ConversationKind::Direct;
        made.memberIDs = QList<QString>{meID, otherID};
        state.conversations.insert(id, made);
    }
    return state;
}

ChatMessage incoming(const QString &conversationID, const QString &authorID = otherID)
{
    // The 4 follows on from the default `lastSeq` of 3. Handing this message to `AppModel::handle`
    // does not add it to the session's state, so the unread count stays at 3 until something marks
    // the conversation read.
    ChatMessage made = message(conversationID, 4, authorID);
    made.text = u"Ciao!"_s;
    return made;
}

// A demonstration that never reaches a server: a signed-out session marked as demo.
AppModel::DemoFactory offlineDemos(QList<QPointer<ChatSession>> *made)
{
    // The lambda is a coroutine that captures a pointer to the caller's list, so the list has to
    // be alive whenever a demonstration is started. Nothing in the body awaits, so it runs to its
    // end without a pause.
    return [made](Role, ClientInfo clientInfo) -> QCoro::Task<std::unique_ptr<ChatSession>> {
        auto transport = std::make_shared<FakeTransport>();
        // Refusing connections keeps the session offline, so its state changes only through what
        // the test does to it.
        transport->refuses = true;
        // The null second argument leaves the session without a store, and the final `true` marks
        // it as a demonstration, which is what `isDemo()` is expected to report once the model
        // switches to it.
        auto session = std::make_unique<ChatSession>(transport, nullptr, clientInfo, Backoff(), ChatSession::defaultPingInterval,
                                                     ChatSession::defaultReplyTimeout, true);
        // The list holds `QPointer`s, which turn null when the session is destroyed. That lets a
        // test see that a demonstration is really gone without owning it or touching freed memory.
        made->append(session.get());
        co_return session;
    };
}

} // namespace

// Each test builds its own `AppModelFixture`, so no state passes from one to the next. A slot
// ending in `_data` supplies the rows of the slot with the same name, and `cleanup` runs after
// each row, when the fixture is already destroyed.
class TestAppModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The model hands its sessions to the event loop to end.
    void cleanup() { runPendingEvents(); }
    void clientInfo_data();
    void clientInfo();
    void screen_data();
    void screen();
    void restoringNeverShowsTheSignIn_data();
    void restoringNeverShowsTheSignIn();
    void visibleConversation_data();
    void visibleConversation();
    void markingReadClosesNotifications();
    void incomingMessage_data();
    void incomingMessage();
    void incomingOnScreenIsRead();
    void removedConversation();
    void replyAndClickRouting();
    void replyReachesParkedLiveSession();
    void badgeFollowsUnreadTotal();
    void demonstrationSwitch();
    void failedDemonstrationChangesNothing();
    void demonstrationSignOutBringsLiveBack();
    void demonstrationEndClosesItsNotifications_data();
    void demonstrationEndClosesItsNotifications();
    void secondSignOutDoesNothing();
    void liveSignOut();
    void presentInvite();
    void systemEvents();
    void networkPath_data();
    void networkPath();
};

void TestAppModel::clientInfo_data()
{
    // `shown` is the text for people and `number` the build that goes into `ClientInfo`. Both come
    // from the same build string, so a build that does not parse shows up as 0 in both places.
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("number");

    QTest::newRow("plain") << u"2.1"_s << u"37"_s << u"2.1 (37)"_s << qint64(37);
    // An empty version is shown as "?", so the text never starts with a bare bracket.
    QTest::newRow("no version") << u""_s << u"12"_s << u"? (12)"_s << qint64(12);
    QTest::newRow("fraction") << u"1.0"_s << u"1.2"_s << u"1.0 (0)"_s << qint64(0);
    QTest::newRow("empty build") << u"1.0"_s << u""_s << u"1.0 (0)"_s << qint64(0);
    // The sign is accepted while parsing and the text is made from the parsed number, so "+7" is
    // shown as 7.
    QTest::newRow("plus sign") << u"1.0"_s << u"+7"_s << u"1.0 (7)"_s << qint64(7);
    QTest::newRow("minus sign") << u"1.0"_s << u"-3"_s << u"1.0 (-3)"_s << qint64(-3);
    QTest::newRow("blank inside") << u"1.0"_s << u"1 2"_s << u"1.0 (0)"_s << qint64(0);
    // This is 2^63, one more than the largest `qint64`. It has to fall back to 0 and not wrap
    // round to a negative build.
    QTest::newRow("beyond 64 bits") << u"1.0"_s << u"9223372036854775808"_s << u"1.0 (0)"_s << qint64(0);
}

void TestAppModel::clientInfo()
{
    QFETCH(QString, version);
    QFETCH(QString, build);
    QFETCH(QString, shown);
    QFETCH(qint64, number);

    const ClientInfo info = AppModel::makeClientInfo(version, build, u"portatile"_s);
    QCOMPARE(info.protocolVersion, 3);
    QCOMPARE(info.build, number);
    QCOMPARE(info.device, u"portatile"_s);
    AppModelFixture fixture;
    // The model is built by hand and not with `fixture.start()`, so that the `ClientInfo` under
    // test reaches both the session and the model. The services are pointers into the fixture,
    // which therefore has to outlive the model.
    fixture.model = std::make_unique<AppModel>(
        std::make_unique<ChatSession>(fixture.transport, fixture.store, info), info,
        AppModel::Services{&fixture.windows, &fixture.notifier, &fixture.badge, &fixture.system, &fixture.preferences, {}});
    QCOMPARE(fixture.model->version(), shown);
}

void TestAppModel::screen_data()
{
    QTest::addColumn<std::optional<ChatState>>("saved");
    QTest::addColumn<AppModel::Screen>("expected");

    ChatState unknownUser;
    unknownUser.me.reset();
    // An empty optional stands for a store with no saved sign-in, which is different from a saved
    // state with no conversations, as in "client, none".
    QTest::newRow("signed out") << std::optional<ChatState>() << AppModel::Screen::SignIn;
    QTest::newRow("staff") << std::optional(stateOf(Role::Staff, {u"c1"_s})) << AppModel::Screen::Workspace;
    QTest::newRow("client, none") << std::optional(stateOf(Role::Client, {})) << AppModel::Screen::ClientHome;
    // For a client the number of conversations decides the screen: none or one gives the home
    // screen, and the second brings the workspace. Staff get the workspace even with a single
    // conversation.
    QTest::newRow("client, one") << std::optional(stateOf(Role::Client, {u"c1"_s})) << AppModel::Screen::ClientHome;
    QTest::newRow("client, two") << std::optional(stateOf(Role::Client, {u"c1"_s, u"g1"_s}))
                                 << AppModel::Screen::Workspace;
}

void TestAppModel::screen()
{
    QFETCH(std::optional<ChatState>, saved);
    QFETCH(AppModel::Screen, expected);

    AppModelFixture fixture;
    QCOMPARE(fixture.start(saved).screen(), expected);
}

void TestAppModel::restoringNeverShowsTheSignIn_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<AppModel::Screen>("after");

    QTest::newRow("a saved sign-in") << true << AppModel::Screen::Workspace;
    QTest::newRow("nothing saved") << false << AppModel::Screen::SignIn;
}

void TestAppModel::restoringNeverShowsTheSignIn()
{
    QFETCH(bool, saved);
    QFETCH(AppModel::Screen, after);

    AppModelFixture fixture;
    // The hold has to be in place before `start`, because the model begins loading there. Set
    // later, the load could finish before the test looks at the `Connecting` screen.
    fixture.store->holdsLoads = true;
    QList<AppModel::Screen> screens;
    AppModel &model = fixture.start(saved ? std::optional(stateOf(Role::Staff, {u"c1"_s})) : std::nullopt, {}, true);
    // The connection is made after `start`, so `screens` records only the changes that follow, and
    // the initial `Connecting` is checked directly below.
    connect(&model, &AppModel::screenChanged, this, [&] { screens.append(model.screen()); });
    QCOMPARE(model.screen(), AppModel::Screen::Connecting);
    QVERIFY(model.isRestoring());
    // The wait runs the event loop, giving a premature sign-in screen the chance to appear while
    // the load is still held.
    QTest::qWait(50);
    QCOMPARE(model.screen(), AppModel::Screen::Connecting);

    fixture.store->releaseLoads();
    QTRY_COMPARE(model.screen(), after);
    QVERIFY(!model.isRestoring());
    QCOMPARE(screens.last(), after);
    // Checking the final screen alone would miss a brief flash. With a saved sign-in the list may
    // not contain `SignIn` at all; with nothing saved it appears exactly once, as the result of
    // the restore.
    QCOMPARE(screens.count(AppModel::Screen::SignIn), saved ? 0 : 1);
}

void TestAppModel::visibleConversation_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<WindowState>("window");
    QTest::addColumn<Role>("role");
    QTest::addColumn<QStringList>("conversations");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("visible");

    const QStringList two{u"c1"_s, u"g1"_s};
    // This row is the baseline. The four that follow change one condition each, and each change
    // alone is enough to leave no conversation on screen.
    QTest::newRow("staff, selected") << true << WindowState::Shown << Role::Staff << two << u"g1"_s << u"g1"_s;
    QTest::newRow("nothing selected") << true << WindowState::Shown << Role::Staff << two << u""_s << u""_s;
    QTest::newRow("inactive") << false << WindowState::Shown << Role::Staff << two << u"g1"_s << u""_s;
    QTest::newRow("minimised") << true << WindowState::Minimized << Role::Staff << two << u"g1"_s << u""_s;
    QTest::newRow("hidden") << true << WindowState::Hidden << Role::Staff << two << u"g1"_s << u""_s;
    QTest::newRow("closed") << true << WindowState::Absent << Role::Staff << two << u"g1"_s << u""_s;
    // The home screen shows the client's single conversation whatever is selected, so "c1" is
    // visible although the selection names "other".
    QTest::newRow("client home, selection ignored")
        << true << WindowState::Shown << Role::Client << QStringList{u"c1"_s} << u"other"_s << u"c1"_s;
    QTest::newRow("client home, nothing") << true << WindowState::Shown << Role::Client << QStringList{} << u""_s
                                          << u""_s;
    // With two conversations the client is in the workspace, where the selection counts again, as
    // it does for staff.
    QTest::newRow("client workspace") << true << WindowState::Shown << Role::Client << two << u"g1"_s << u"g1"_s;
}

void TestAppModel::visibleConversation()
{
    QFETCH(bool, active);
    QFETCH(WindowState, window);
    QFETCH(Role, role);
    QFETCH(QStringList, conversations);
    QFETCH(QString, selected);
    QFETCH(QString, visible);

    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(role, conversations));
    // These are plain assignments that announce nothing, so the model has to ask the window host
    // for its current state. A value remembered from start-up would fail the inactive, minimised,
    // hidden and closed rows.
    fixture.windows.active = active;
    fixture.windows.state = window;
    model.setSelectedConversationID(selected);
    QCOMPARE(model.visibleConversationID(), visible);
}

void TestAppModel::markingReadClosesNotifications()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s, u"g1"_s}));
    // With the program in the background neither conversation counts as on screen, so both
    // messages raise a notification.
    fixture.windows.active = false;
    model.handle(SessionEvent::incoming(incoming(u"c1"_s)), model.session());
    model.handle(SessionEvent::incoming(incoming(u"g1"_s)), model.session());
    QCOMPARE(fixture.notifications.open().size(), 2);
    // The count is still the 3 that `stateOf` set up: `handle` announces the message but leaves
    // the counting to the session.
    QCOMPARE(model.session()->state().unreadCount(u"c1"_s), 3);

    // The fake host changes silently, so the test sets the new state first and emits
    // `attentionGained` last. Emitted earlier, the signal would find the window inactive or
    // nothing selected.
    fixture.windows.active = true;
    model.setSelectedConversationID(u"c1"_s);
    Q_EMIT fixture.windows.attentionGained();
    QCOMPARE(model.session()->state().unreadCount(u"c1"_s), 0);
    // Only the conversation on screen is read. "g1" keeps its 3 unread messages and its
    // notification, which shows that closing goes by thread and does not clear everything.
    QCOMPARE(model.session()->state().unreadCount(u"g1"_s), 3);
    QCOMPARE(fixture.notifications.open().size(), 1);
    QCOMPARE(fixture.notifications.open().first().notification.thread, u"g1"_s);
}

void TestAppModel::incomingMessage_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<QString>("organization");
    QTest::addColumn<QString>("conversationID");
    QTest::addColumn<QString>("authorID");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");

    QTest::newRow("staff, direct") << Role::Staff << u"Orvel"_s << u"c1"_s << otherID << u"Conversazione c1"_s
                                   << u"Anna Bianchi: Ciao!"_s;
    // A client's direct conversation is announced under the organisation's name. Staff, and
    // clients in a group, see the conversation's own title.
    QTest::newRow("client, direct") << Role::Client << u"Orvel"_s << u"c1"_s << otherID << u"Orvel"_s
                                    << u"Anna Bianchi: Ciao!"_s;
    // With no organisation name the summary falls back to the program's name, so a notification
    // never has an empty heading.
    QTest::newRow("client, direct, no organisation") << Role::Client << u""_s << u"c1"_s << otherID << u"Quillo"_s
                                                     << u"Anna Bianchi: Ciao!"_s;
    QTest::newRow("client, group") << Role::Client << u"Orvel"_s << u"g1"_s << otherID << u"Conversazione g1"_s
                                   << u"Anna Bianchi: Ciao!"_s;
    // An author missing from `state.users` is shown as "Utente", and the message is still
    // announced.
    QTest::newRow("unknown author") << Role::Staff << u"Orvel"_s << u"g1"_s << u"nobody"_s << u"Conversazione g1"_s
                                    << u"Utente: Ciao!"_s;
}

void TestAppModel::incomingMessage()
{
    QFETCH(Role, role);
    QFETCH(QString, organization);
    QFETCH(QString, conversationID);
    QFETCH(QString, authorID);
    QFETCH(QString, summary);
    QFETCH(QString, body);

    ChatState state = stateOf(role, {u"c1"_s, u"g1"_s});
    state.organization = organization;
    AppModelFixture fixture;
    AppModel &model = fixture.start(state);
    fixture.windows.active = false;
    model.handle(SessionEvent::incoming(incoming(conversationID, authorID)), model.session());
    // This message is for a conversation the state does not hold. It has to be dropped, so the
    // list below still has one entry, the one from the row.
    model.handle(SessionEvent::incoming(incoming(u"unknown"_s)), model.session());

    QCOMPARE(fixture.notifications.shown.size(), 1);
    const DesktopNotification &shown = fixture.notifications.shown.first().notification;
    QCOMPARE(shown.summary, summary);
    QCOMPARE(shown.body, body);
    QCOMPARE(shown.thread, conversationID);
}

void TestAppModel::incomingOnScreenIsRead()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s, u"g1"_s}));
    // The fixture's window is active and shown by default, so selecting "g1" is enough to put it
    // on screen. The message then raises no notification and the unread count falls from 3 to 0.
    model.setSelectedConversationID(u"g1"_s);
    model.handle(SessionEvent::incoming(incoming(u"g1"_s)), model.session());
    QVERIFY(fixture.notifications.shown.isEmpty());
    QCOMPARE(model.session()->state().unreadCount(u"g1"_s), 0);
}

void TestAppModel::removedConversation()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s, u"g1"_s}));
    model.setSelectedConversationID(u"g1"_s);
    // Removing another conversation leaves the selection alone. Only the removal of the selected
    // one clears it, so the selection never names a conversation that is gone.
    model.handle(SessionEvent::removed(u"c1"_s), model.session());
    QCOMPARE(model.selectedConversationID(), u"g1"_s);
    model.handle(SessionEvent::removed(u"g1"_s), model.session());
    QCOMPARE(model.selectedConversationID(), QString());
}

void TestAppModel::replyAndClickRouting()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s, u"g1"_s}));
    fixture.windows.active = false;
    model.handle(SessionEvent::incoming(incoming(u"g1"_s)), model.session());
    // The id is kept because the reply and the click come back from the notification service with
    // nothing but this number, and the model has to find the conversation from it.
    const uint id = fixture.notifications.shown.first().id;

    // The blanks around the text check that a reply is trimmed before it enters the outbox.
    fixture.notifications.reply(id, u"  Arrivo subito  "_s);
    QCOMPARE(model.session()->state().outbox.size(), 1);
    QCOMPARE(model.session()->state().outbox.first().text, u"Arrivo subito"_s);
    QCOMPARE(model.session()->state().outbox.first().conversationID, u"g1"_s);
    QCOMPARE(model.selectedConversationID(), QString()); // a reply opens nothing

    // With no window at all, a click has to select the conversation and also ask the host to show
    // the window, which `shown` counts. The same id still works after the reply.
    fixture.windows.state = WindowState::Absent;
    fixture.notifications.click(id);
    QCOMPARE(model.selectedConversationID(), u"g1"_s);
    QCOMPARE(fixture.windows.shown, 1);

    // Another program's notification with the same number is not ours.
    Q_EMIT fixture.notifications.actionInvoked(999, NotificationService::defaultAction);
    QCOMPARE(fixture.windows.shown, 1);
}

void TestAppModel::replyReachesParkedLiveSession()
{
    QList<QPointer<ChatSession>> demos;
    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s, u"g1"_s}), offlineDemos(&demos));
    // The pointer is kept because `model.session()` returns the demonstration after `startDemo`,
    // while the live session stays alive in the background.
    ChatSession *live = model.session();
    fixture.windows.active = false;
    model.handle(SessionEvent::incoming(incoming(u"g1"_s)), live);
    // `failureOf` gives back the error of the finished task, or nothing when it succeeded, so the
    // negation means that the demonstration started.
    QVERIFY(!AwaitTask::failureOf(model.startDemo(Role::Staff)));
    QVERIFY(model.session() != live);

    // Judged against the live session: its conversation is not the demo's.
    model.handle(SessionEvent::incoming(incoming(u"c1"_s)), live);
    QCOMPARE(fixture.notifications.shown.size(), 2);
    QCOMPARE(fixture.notifications.shown.last().notification.summary, u"Conversazione c1"_s);

    // This notification was raised before the demonstration began. The reply has to go to the
    // session that raised it, not to the one now in front, so the live outbox gets it and the
    // demonstration's stays empty.
    fixture.notifications.reply(fixture.notifications.shown.first().id, u"Dalla notifica"_s);
    QCOMPARE(live->state().outbox.size(), 1);
    QCOMPARE(live->state().outbox.first().conversationID, u"g1"_s);
    QVERIFY(model.session()->state().outbox.isEmpty());
}

void TestAppModel::badgeFollowsUnreadTotal()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s, u"g1"_s}, 500));
    // Two conversations with 500 unread messages each make 1000. The badge gets the full number,
    // with no cap applied by the model.
    QTRY_COMPARE(model.unreadTotal(), 1000);
    QCOMPARE(fixture.badge.counts.last(), 1000);

    // The session is changed directly, without going through the model, so the total and the badge
    // can only follow by listening to the session's state.
    model.session()->markRead(u"c1"_s);
    model.session()->markRead(u"g1"_s);
    QTRY_COMPARE(fixture.badge.counts.last(), 0);
    QCOMPARE(model.unreadTotal(), 0);
}

void TestAppModel::demonstrationSwitch()
{
    QList<QPointer<ChatSession>> demos;
    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s}), offlineDemos(&demos));
    ChatSession *live = model.session();
    // A selection and a draft are made first, so that the switch has something to put aside. Both
    // conversations' ids belong to one session and must not leak into another.
    model.setSelectedConversationID(u"c1"_s);
    model.setDraft(u"c1"_s, u"Bozza viva"_s);
    QSignalSpy switched(&model, &AppModel::sessionChanged);

    QVERIFY(!AwaitTask::failureOf(model.startDemo(Role::Staff)));
    // The first factory call made this session. The selection and the draft for "c1" are gone from
    // view, since drafts are kept apart for each session.
    QCOMPARE(model.session(), demos.at(0).data());
    QVERIFY(model.isDemo());
    QCOMPARE(model.selectedConversationID(), QString());
    QCOMPARE(model.draft(u"c1"_s), QString());
    model.setDraft(u"d1"_s, u"Bozza demo"_s);

    QVERIFY(!AwaitTask::failureOf(model.startDemo(Role::Client)));
    QCOMPARE(model.session(), demos.at(1).data());
    // The old demonstration is not destroyed inside `startDemo` but by the event loop, so the test
    // has to wait for its pointer to turn null.
    QTRY_VERIFY(!demos.at(0)); // the first demonstration is gone
    QCOMPARE(model.draft(u"d1"_s), QString());

    model.leaveDemo();
    QCOMPARE(model.session(), live);
    QVERIFY(!model.isDemo());
    // The live draft was kept through two demonstrations, while "Bozza demo" went with the
    // demonstration it was written in.
    QCOMPARE(model.draft(u"c1"_s), u"Bozza viva"_s);
    QTRY_VERIFY(!demos.at(1));
    // Three switches: live to the first demonstration, first to second, and second back to live.
    // Going from one demonstration to the next does not pass through the live session, which would
    // add a fourth.
    QCOMPARE(switched.size(), 3);

    model.leaveDemo(); // nothing to leave
    QCOMPARE(switched.size(), 3);
}

void TestAppModel::failedDemonstrationChangesNothing()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s}),
                                    [](Role, ClientInfo) -> QCoro::Task<std::unique_ptr<ChatSession>> {
                                        // Thrown inside a coroutine, the error is stored in the
                                        // task and comes out where the task is awaited, so the
                                        // model meets it the way it would meet a failed
                                        // connection.
                                        throw ChatError::timeout();
                                        // This line is never reached, but a lambda without a
                                        // coroutine keyword would be a plain function and would
                                        // throw at the call, before any task existed.
                                        co_return std::unique_ptr<ChatSession>();
                                    });
    ChatSession *live = model.session();
    model.setSelectedConversationID(u"c1"_s);
    model.setDraft(u"c1"_s, u"Bozza"_s);
    // The error reaches the caller of `startDemo`, and the session, selection and draft stay as
    // they were. The model therefore may not clear anything before the factory has succeeded.
    QCOMPARE(AwaitTask::failureOf(model.startDemo(Role::Staff)), ChatError::timeout());
    QCOMPARE(model.session(), live);
    QCOMPARE(model.selectedConversationID(), u"c1"_s);
    QCOMPARE(model.draft(u"c1"_s), u"Bozza"_s);
}

void TestAppModel::demonstrationSignOutBringsLiveBack()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s}), makeDemoSession);
    ChatSession *live = model.session();
    model.setDraft(u"c1"_s, u"Bozza viva"_s);
    QVERIFY(!AwaitTask::failureOf(model.startDemo(Role::Staff)));
    QCOMPARE(model.screen(), AppModel::Screen::Workspace);

    // Signing out of a demonstration only ends it. The live session comes back still signed in,
    // with its draft, and its stored credentials are not removed.
    QVERIFY(!AwaitTask::failureOf(model.signOut()));
    QCOMPARE(model.session(), live);
    QCOMPARE(live->phase(), SessionPhase::signedIn());
    QCOMPARE(model.draft(u"c1"_s), u"Bozza viva"_s);
    QVERIFY(fixture.store->credentials); // the live account is untouched
}

void TestAppModel::demonstrationEndClosesItsNotifications_data()
{
    QTest::addColumn<QString>("end");

    QTest::newRow("left") << u"leave"_s;
    QTest::newRow("another started") << u"another"_s;
    QTest::newRow("the program ends") << u"quit"_s;
}

void TestAppModel::demonstrationEndClosesItsNotifications()
{
    QFETCH(QString, end);

    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s}), makeDemoSession);
    fixture.windows.active = false;
    // One notification is raised by the live session before the demonstration starts and one by
    // the demonstration after it. Both are open at once, so the test can tell which of them an
    // ending closes.
    model.handle(SessionEvent::incoming(incoming(u"c1"_s)), model.session());
    QVERIFY(!AwaitTask::failureOf(model.startDemo(Role::Staff)));
    ChatSession *demo = model.session();
    // The id is taken from the demonstration's own state, because a message for a conversation the
    // session does not hold would raise nothing.
    model.handle(SessionEvent::incoming(incoming(demo->state().conversations.firstKey())), demo);
    QCOMPARE(fixture.notifications.open().size(), 2);

    if (end == u"leave"_s)
        model.leaveDemo();
    else if (end == u"another"_s)
        QVERIFY(!AwaitTask::failureOf(model.startDemo(Role::Client)));
    else
        Q_EMIT fixture.system.terminating();
    // The live session's notification stays: a click on it still opens its conversation.
    const QList<FakeNotificationService::Shown> open = fixture.notifications.open();
    // Each of the three endings has to close exactly the demonstration's notification. Quitting
    // counts too, since nothing would be left to answer a click on it.
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.first().notification.summary, u"Conversazione c1"_s);
}

void TestAppModel::secondSignOutDoesNothing()
{
    // Online, with a server that takes no frame: the sign-out waits out its watchdog.
    AppModelFixture fixture;
    // The transport has to accept connections and the peer has to be serving before `start`,
    // because the session connects from there on.
    fixture.transport->refuses = false;
    FakePeer peer(user(meID, u"Io Stesso"_s));
    peer.serve(*fixture.transport);
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s}));
    QTRY_COMPARE(model.session()->status().kind(), ConnectionStatus::Kind::Online);
    // Sends are held only once the session is online. Held earlier, the sign-in exchange itself
    // could not finish and the sign-out would have nothing to wait for.
    fixture.transport->connections.last()->holdsSends = true;

    QSignalSpy signingOut(&model, &AppModel::isSigningOutChanged);
    model.requestSignOut();
    QVERIFY(model.isSigningOut());
    // The second request arrives while the first is still waiting. It has to be ignored, and not
    // start another sign-out over a session that is already ending.
    model.requestSignOut();
    QTRY_VERIFY(!model.isSigningOut());
    // Two changes, to true and back to false. A second sign-out that had run would have added
    // more.
    QCOMPARE(signingOut.size(), 2);
    QCOMPARE(model.screen(), AppModel::Screen::SignIn);
}

void TestAppModel::liveSignOut()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s}));
    model.setSelectedConversationID(u"c1"_s);
    model.setDraft(u"c1"_s, u"Bozza"_s);
    QVERIFY(!AwaitTask::failureOf(model.signOut()));
    // The session is asked for again after signing out, so the check holds whether the model keeps
    // its session or puts a new one in its place.
    QCOMPARE(model.session()->phase(), SessionPhase::signedOut());
    QCOMPARE(model.screen(), AppModel::Screen::SignIn);
    QCOMPARE(model.selectedConversationID(), QString());
    QCOMPARE(model.draft(u"c1"_s), QString());
    // Signing out of the live account also clears what is on disk: the credentials, and the saved
    // state filed under the user's id. Left behind, they would bring the account back at the next
    // start.
    QVERIFY(!fixture.store->credentials);
    QVERIFY(!fixture.store->states.contains(meID));
}

void TestAppModel::presentInvite()
{
    AppModelFixture fixture;
    AppModel &client = fixture.start(stateOf(Role::Client, {u"c1"_s}));
    // A client may not invite, so the request is dropped without an error and the sheet stays
    // closed.
    client.presentInvite(u"k1"_s);
    QVERIFY(!client.isInviteSheetPresented());

    AppModelFixture staffFixture;
    AppModel &staff = staffFixture.start(stateOf(Role::Staff, {u"c1"_s}));
    staff.presentInvite(u"k1"_s);
    QVERIFY(staff.isInviteSheetPresented());
    QCOMPARE(staff.inviteClientID(), u"k1"_s);
    // A second request while the sheet is open changes the client it is for.
    staff.presentInvite(u"k2"_s);
    QCOMPARE(staff.inviteClientID(), u"k2"_s);
}

void TestAppModel::systemEvents()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(stateOf(Role::Staff, {u"c1"_s}));
    // The transport refuses by default, so the session settles into its backoff. The attempts are
    // counted only then, or the first connection could be mistaken for a retry.
    QTRY_COMPARE(model.session()->status().kind(), ConnectionStatus::Kind::Waiting);
    const int attempts = fixture.transport->addresses.size();

    // Waiting out a minute's backoff: a wake-up or a network report retries at once.
    Q_EMIT fixture.system.wokeUp();
    QTRY_COMPARE(fixture.transport->addresses.size(), attempts + 1);
    // The session has to be waiting again before the next signal, so that the second retry is
    // clearly the result of the network report and not part of the first.
    QTRY_COMPARE(model.session()->status().kind(), ConnectionStatus::Kind::Waiting);
    Q_EMIT fixture.system.networkReachable();
    QTRY_COMPARE(fixture.transport->addresses.size(), attempts + 2);

    model.session()->markRead(u"c1"_s);
    const int flushes = fixture.store->flushes;
    Q_EMIT fixture.system.terminating();
    // A plain compare, without waiting: the flush has to be done by the time `terminating`
    // returns, because no event loop may run after it. The saved marker of 3 shows that the latest
    // read was included.
    QCOMPARE(fixture.store->flushes, flushes + 1);
    QCOMPARE(fixture.store->states.value(meID).readMarker(u"c1"_s), 3);
}

void TestAppModel::networkPath_data()
{
    using Reachability = NetworkPath::Reachability;
    using Medium = NetworkPath::TransportMedium;
    // A report is a reachability, or a change of medium when `reachability` is empty.
    using Report = std::pair<std::optional<Reachability>, Medium>;
    // Both functions spell out the same pair type, since `QFETCH` needs the type of the column to
    // match the one registered here.
    QTest::addColumn<QList<Report>>("reports");
    QTest::addColumn<int>("satisfied");

    // A report carries either a reachability or a medium, never both. The `Unknown` medium only
    // fills the pair and is not passed on by the loop in `networkPath`.
    const auto reach = [](Reachability reachability) { return Report{reachability, Medium::Unknown}; };
    const auto medium = [](Medium changed) { return Report{std::nullopt, changed}; };
    QTest::newRow("online") << QList{reach(Reachability::Online)} << 1;
    // A local or site network counts as reachable, since a server may be on it. Only
    // `Disconnected` and `Unknown` give no signal.
    QTest::newRow("local network only") << QList{reach(Reachability::Local)} << 1;
    QTest::newRow("site only") << QList{reach(Reachability::Site)} << 1;
    QTest::newRow("disconnected") << QList{reach(Reachability::Disconnected)} << 0;
    QTest::newRow("unknown") << QList{reach(Reachability::Unknown)} << 0;
    QTest::newRow("every reachable report counts")
        << QList{reach(Reachability::Site), reach(Reachability::Online), reach(Reachability::Local)} << 3;
    // One signal for coming online and one for the new medium: connections made over the old one
    // may be dead even though the network never went away.
    QTest::newRow("cable to Wi-Fi while reachable")
        << QList{reach(Reachability::Online), medium(Medium::WiFi)} << 2;
    QTest::newRow("medium change while disconnected")
        << QList{reach(Reachability::Disconnected), medium(Medium::Cellular)} << 0;
    // Step by step: `Local` signals once, `Disconnected` does not, Wi-Fi while disconnected does
    // not, and the second `Local` signals again, which makes 2.
    QTest::newRow("back after losing the network")
        << QList{reach(Reachability::Local), reach(Reachability::Disconnected), medium(Medium::WiFi),
                 reach(Reachability::Local)}
        << 2;
}

void TestAppModel::networkPath()
{
    using Report = std::pair<std::optional<NetworkPath::Reachability>, NetworkPath::TransportMedium>;
    QFETCH(QList<Report>, reports);
    QFETCH(int, satisfied);

    NetworkPath path;
    QSignalSpy spy(&path, &NetworkPath::satisfied);
    // The reports are handed straight to the object's own handlers, so the result does not depend
    // on the network of the machine running the test.
    for (const auto &[reachability, medium] : reports) {
        if (reachability)
            path.reachabilityChanged(*reachability);
        else
            path.transportMediumChanged(medium);
    }
    QCOMPARE(spy.size(), satisfied);
}

// The model is tested against fakes for its windows and notifications, so a `QCoreApplication` is
// enough and no display is needed.
QTEST_GUILESS_MAIN(TestAppModel)
#include "tst_appmodel.moc"
