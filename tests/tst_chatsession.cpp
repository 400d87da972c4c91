// The chat session against an in-process peer: sign-in, the connection loop,
// requests, catch-up, inbound frames and messaging, end to end through its transport.

#include "AwaitTask.h"
#include "ChatStateFixture.h"
#include "FakePeer.h"
#include "FakeTransport.h"
#include "Finish.h"
#include "ManualClock.h"
#include "MemorySessionStore.h"

#include "session/ChatSession.h"
#include "support/ChatError.h"
#include "support/PendingEvents.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace ChatStateFixture;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Nothing is dialled: the fake transport makes its connections in the process. Tests compare this
// address with what the session reports and saves.
const QUrl serverURL(u"wss://chat.example/ws"_s);

// Travels in the login and sign-up frames, where tests compare it as a whole value.
ClientInfo clientInfo()
{
    return ClientInfo{3, u"1.0"_s, 7, u"Mac"_s};
}

using AwaitTask::failureOf;

// Builds an error frame's payload. With replyTo it answers the request of that id, without it no
// particular request; the message is left out, so any text comes from the code. The build shows up
// again in SessionPhase::upgradeRequired.
ServerError serverError(const QString &code, std::optional<QString> replyTo = {}, std::optional<qint64> build = {})
{
    return ServerError{std::move(replyTo), code, std::nullopt, build};
}

// Wires one session to a fake transport, an in-memory store, a manual clock and a peer that plays
// the server. Tests set up the peer or the store first, then start the session, then look at what
// was sent, saved and raised. The event handler keeps a pointer to the harness, so a harness must
// stay where it was built.
struct Harness {
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<MemorySessionStore> store = std::make_shared<MemorySessionStore>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FakePeer peer{user(meID)};
    std::unique_ptr<ChatSession> session;
    QList<SessionEvent> events;

    // The long ping and reply times keep both from firing in tests that are not about them. The
    // back-off has no jitter and gives 20, 40 and then 80 ms, so reconnecting is quick and its
    // waits can be predicted.
    explicit Harness(std::chrono::milliseconds pingInterval = 20s, std::chrono::milliseconds replyTimeout = 15s,
                     Backoff backoff = Backoff(Backoff::Seconds(0.02), Backoff::Seconds(0.08), 0))
    {
        peer.users.append(user(otherID));
        // The peer is attached before the session exists, so even the first connection is
        // answered.
        peer.serve(*transport);
        // Transport, store and clock are shared, so a test can still use them after destroying the
        // session.
        session = std::make_unique<ChatSession>(transport, store, clientInfo(), backoff, pingInterval, replyTimeout,
                                                false, clock);
        session->setOnEvent([this](const SessionEvent &event) { events.append(event); });
    }

    // To be called before signing in: the session then learns of the conversation when the peer
    // welcomes it.
    void addConversation(const QString &id) { peer.conversations.insert(id, conversation(id)); }

    // Signs in as the peer's current user. The spaces are deliberate: the email is trimmed on the
    // way and the password is not. A failed check in here returns from this helper only, so the
    // calling test is marked as failed but runs on.
    void signIn()
    {
        const auto failure = failureOf(session->signIn(u" anna@studio.example "_s, u" pw "_s, serverURL));
        QVERIFY2(!failure, failure ? failure->what() : "");
        QCOMPARE(session->status(), ConnectionStatus::online());
    }

    // Saved sign-in of "me" with the given state, restored and online again.
    void restoreWith(const ChatState &saved)
    {
        // The store has to hold both entries before restore(), which takes them before it returns.
        // States are kept by user id, so this one has to be filed under the id in the credentials.
        store->credentials = SessionCredentials{serverURL, u"token-0"_s, meID};
        store->states.insert(meID, saved);
        session->restore();
    }

    // The newest connection, or null while none has been opened, as when the transport refuses.
    std::shared_ptr<FakeConnection> connection() const { return transport->last(); }

    // Waits until the session is online on its `count`th connection or a later one.
    bool onlineOnConnection(int count)
    {
        // The status alone would not do: just after a drop the session may still report the old
        // connection as online. The count is a lower bound, so an extra retry does no harm. Gives
        // up with false after QTest's default time-out.
        return QTest::qWaitFor([&] {
            return transport->connections.size() >= count && session->status() == ConnectionStatus::online();
        });
    }

    // Looks at the newest connection only, so after a reconnect the frames sent earlier no longer
    // count.
    QList<ClientFrame> sentOf(ClientFrame::Kind kind) const
    {
        QList<ClientFrame> frames;
        for (const ClientFrame &frame : connection()->sent)
            if (frame.kind == kind)
                frames.append(frame);
        return frames;
    }
};

} // namespace

// Each test builds its own Harness, so nothing carries over between tests. The session works
// through the event loop of this same thread: QTRY checks run that loop until a result shows up,
// and a short qWait before a check that nothing happened gives unwanted work the time to show
// itself.
class TestChatSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A destroyed session's loops end through queued events.
    void cleanup() { runPendingEvents(); }

    void newSessionStartsSignedOut()
    {
        Harness harness;
        const ChatSession &session = *harness.session;
        QCOMPARE(session.phase(), SessionPhase::signedOut());
        QCOMPARE(session.status(), ConnectionStatus::offline());
        QCOMPARE(session.state(), ChatState());
        QVERIFY(session.server().isEmpty());
        QVERIFY(!session.signOutReason());
        QVERIFY(session.loadingHistory().isEmpty());
        QVERIFY(!session.me());
        // An upgrade demand without a known build is a different phase from one that names build
        // 0.
        QVERIFY(SessionPhase::upgradeRequired(std::nullopt) != SessionPhase::upgradeRequired(0));
    }

    void restoreWithoutCredentialsStartsNothing()
    {
        Harness harness;
        harness.session->restore();
        // A connection loop started by mistake would open its connection during this wait.
        QTest::qWait(20);
        QCOMPARE(harness.session->phase(), SessionPhase::signedOut());
        QVERIFY(harness.transport->connections.isEmpty());
    }

    void restoreInBackground()
    {
        Harness harness;
        harness.addConversation(u"c"_s);
        const ChatState saved = stateWith(1, 3);
        harness.store->credentials = SessionCredentials{serverURL, u"token-0"_s, meID};
        harness.store->states.insert(meID, saved);
        // Counts both changes of the flag, to true and back to false, so exactly two signals are
        // expected below.
        QSignalSpy restoring(harness.session.get(), &ChatSession::restoringChanged);
        // What the session holds when it says it is done, before the loop goes on.
        std::optional<std::pair<SessionPhase, ChatState>> taken;
        // The slot runs inside the signal's emission, so it sees the session at that very moment
        // and not some event loop turns later.
        connect(harness.session.get(), &ChatSession::restoringChanged, this, [&] {
            if (!harness.session->isRestoring())
                taken = std::pair(harness.session->phase(), harness.session->state());
        });

        harness.session->restoreInBackground();
        // The second call has to be ignored; backgroundLoads stays at 1 below.
        harness.session->restoreInBackground(); // already restoring
        // Taken from the event loop, even from a store that answers at once.
        QVERIFY(harness.session->isRestoring());
        // Until the read is taken the session still looks signed out and empty, even though the
        // store already holds everything.
        QCOMPARE(harness.session->phase(), SessionPhase::signedOut());
        QCOMPARE(harness.session->state(), ChatState());

        QTRY_VERIFY(!harness.session->isRestoring());
        QCOMPARE(restoring.size(), 2);
        QCOMPARE(harness.store->backgroundLoads, 1);
        // Phase and state have to be in place before the signal says the restore is over, or a
        // listener would act on a signed-out session.
        QCOMPARE(taken, std::pair(SessionPhase::signedIn(), saved));
        QCOMPARE(harness.session->server(), serverURL);
        QVERIFY(harness.onlineOnConnection(1));
        // A restored session resumes with the saved token instead of logging in again.
        QCOMPARE(harness.connection()->sent.first().get<ResumeRequest>().token, u"token-0"_s);

        harness.session->restoreInBackground(); // signed in: nothing
        QVERIFY(!harness.session->isRestoring());
        QCOMPARE(harness.store->backgroundLoads, 1);
    }

    void restoreInBackgroundWithoutSavedSignIn()
    {
        Harness harness;
        // A saved state without credentials belongs to no signed-in user, so it must not be shown.
        harness.store->states.insert(meID, stateWith(1, 3));
        harness.session->restoreInBackground();
        QVERIFY(harness.session->isRestoring());
        QTRY_VERIFY(!harness.session->isRestoring());
        QCOMPARE(harness.session->phase(), SessionPhase::signedOut());
        QCOMPARE(harness.session->state(), ChatState());
        QTest::qWait(20);
        QVERIFY(harness.transport->connections.isEmpty());
    }

    // Whatever the user starts while the saved sign-in is still being read wins over it.
    void restoreInBackgroundOvertaken_data()
    {
        // storedToken is what the store should hold at the end: the peer's token-1 after a new
        // sign-in, nothing after signing out, and the untouched token-0 after a stop or a plain
        // restore.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("storedToken"); // empty: no saved sign-in
        QTest::newRow("sign-in") << u"sign-in"_s << u"token-1"_s;
        QTest::newRow("sign-up") << u"sign-up"_s << u"token-1"_s;
        QTest::newRow("redeem") << u"redeem"_s << u"token-1"_s;
        QTest::newRow("sign-out") << u"sign-out"_s << QString();
        QTest::newRow("stop") << u"stop"_s << u"token-0"_s;
        QTest::newRow("restore") << u"restore"_s << u"token-0"_s;
    }

    void restoreInBackgroundOvertaken()
    {
        QFETCH(QString, action);
        QFETCH(QString, storedToken);
        Harness harness;
        harness.addConversation(u"c"_s);
        ChatState saved = stateWith(1, 3);
        // Marks the saved state, so that taking it late would show when the states are compared.
        saved.organization = u"salvato"_s;
        harness.store->credentials = SessionCredentials{serverURL, u"token-0"_s, meID};
        harness.store->states.insert(meID, saved);
        // The store keeps the background read open until releaseLoads(), which gives the chosen
        // action time to overtake it.
        harness.store->holdsLoads = true;
        harness.session->restoreInBackground();
        QVERIFY(harness.session->isRestoring());

        std::optional<ChatError> failure;
        // The account actions are awaited to their end here, while stop() and restore() return no
        // task to wait for.
        if (action == u"sign-in")
            failure = failureOf(harness.session->signIn(u"anna@studio.example"_s, u"pw"_s, serverURL));
        else if (action == u"sign-up")
            failure = failureOf(harness.session->signUp(u"Anna"_s, u"anna@studio.example"_s, {}, u"pw"_s,
                                                        u"Buongiorno"_s, serverURL));
        else if (action == u"redeem")
            failure = failureOf(harness.session->redeemInvite(u"K7QM-2XHB"_s, u"Anna"_s, u"pw"_s, serverURL));
        else if (action == u"sign-out")
            failure = failureOf(harness.session->signOut());
        else if (action == u"stop")
            harness.session->stop();
        else
            harness.session->restore();
        QVERIFY2(!failure, failure ? failure->what() : "");
        // A plain restore goes on after it returns. It has to be online and settled before the
        // snapshot below, or its own catch-up would look like a change made by the late read.
        if (action == u"restore") {
            QVERIFY(harness.onlineOnConnection(1));
            QTest::qWait(50);
        }
        // The action itself ended the background restore; the flag does not wait for the read that
        // is still held.
        QVERIFY(!harness.session->isRestoring());
        // Snapshot taken just before the late read is let through. Phase, state and number of
        // connections have to be the same afterwards.
        const ChatState before = harness.session->state();
        const SessionPhase phase = harness.session->phase();
        const auto connections = harness.transport->connections.size();

        harness.store->releaseLoads();
        QTest::qWait(50);
        QVERIFY(!harness.session->isRestoring());
        QCOMPARE(harness.session->phase(), phase);
        QCOMPARE(harness.session->state(), before);
        QCOMPARE(harness.transport->connections.size(), connections);
        // Missing credentials become an empty string here, which is what the sign-out row expects.
        QCOMPARE(harness.store->credentials ? harness.store->credentials->token : QString(), storedToken);
    }

    // A read overtaken by a stop is not taken by the restore started after it.
    void restoreInBackgroundAgainTakesTheNewerRead()
    {
        Harness harness;
        harness.store->holdsLoads = true;
        harness.store->credentials = SessionCredentials{serverURL, u"token-0"_s, meID};
        harness.session->restoreInBackground();
        harness.session->stop();
        // The token changes between the two restores, so the one in the resume frame shows which
        // read was taken.
        harness.store->credentials->token = u"token-9"_s;
        harness.session->restoreInBackground();
        harness.store->releaseLoads();
        QTRY_VERIFY(!harness.session->isRestoring());
        QVERIFY(harness.onlineOnConnection(1));
        QCOMPARE(harness.connection()->sent.first().get<ResumeRequest>().token, u"token-9"_s);
    }

    void restoreInBackgroundOutlivedBySession()
    {
        Harness harness;
        harness.store->credentials = SessionCredentials{serverURL, u"token-0"_s, meID};
        harness.store->holdsLoads = true;
        harness.session->restoreInBackground();
        // The session goes away while the store still holds its read; the answer then has nobody
        // to go to and must not open a connection.
        harness.session.reset();
        harness.store->releaseLoads();
        QTest::qWait(20);
        QVERIFY(harness.transport->connections.isEmpty());

        // Gone before the posted start of the wait ran.
        Harness early;
        early.store->credentials = SessionCredentials{serverURL, u"token-0"_s, meID};
        early.session->restoreInBackground();
        // Here the loads are not held. The session is destroyed before the event loop has turned
        // even once, so the work it had posted must not run on a dead object.
        early.session.reset();
        QTest::qWait(20);
        QVERIFY(early.transport->connections.isEmpty());
    }

    void signInAndFirstCatchUp()
    {
        Harness harness;
        harness.addConversation(u"c1"_s);
        harness.addConversation(u"c2"_s);
        // Both messages are in c1 and c2 stays empty, so the catch-up has a reason to ask for one
        // conversation only.
        harness.peer.post(u"c1"_s, otherID, u"uno"_s);
        harness.peer.post(u"c1"_s, otherID, u"due"_s);
        QSignalSpy statuses(harness.session.get(), &ChatSession::statusChanged);

        harness.signIn();

        const auto connection = harness.connection();
        const auto &login = connection->sent.first().get<LoginRequest>();
        // The email lost the spaces given in signIn(), while the password keeps its own, since
        // spaces may be part of it.
        QCOMPARE(login.email, u"anna@studio.example"_s);
        QCOMPARE(login.password, u" pw "_s);
        QCOMPARE(login.client, clientInfo());
        QCOMPARE(statuses.count(), 1); // offline straight to online
        QCOMPARE(harness.session->phase(), SessionPhase::signedIn());
        QCOMPARE(harness.session->server(), serverURL);
        // The token comes from the peer's welcome and is saved with the address and the user it
        // belongs to, which is what a later restore needs.
        QCOMPARE(harness.store->credentials, (SessionCredentials{serverURL, u"token-1"_s, meID}));
        QCOMPARE(harness.session->me()->id, meID);

        // Only c1 has messages: its latest page, nothing else, then one batched receipt.
        QTRY_COMPARE(connection->sentTypes(), (QStringList{u"login"_s, u"history"_s, u"delivered"_s}));
        const auto &history = connection->sent.at(1).get<HistoryRequest>();
        QCOMPARE(history.conversationID, u"c1"_s);
        // With neither bound set the request asks for the latest page, as suits a conversation of
        // which nothing is held yet.
        QVERIFY(!history.after && !history.before);
        QCOMPARE(history.limit, 100);
        QCOMPARE(seqs(harness.session->state().messages.value(u"c1"_s)), (QList<qint64>{1, 2}));
        // One receipt with the highest number covers both messages. Delivered frames carry the
        // same payload type as read frames.
        QCOMPARE(connection->sent.at(2).get<ReadRequest>().seq, 2);
        QVERIFY(harness.session->loadingHistory().isEmpty());
        QVERIFY(harness.events.isEmpty()); // a latest page raises no events
    }

    void signInFailures_data()
    {
        // Each behaviour is turned into a peer or transport setting by the test. The code column
        // is filled just for errors that come from the server.
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");

        QTest::newRow("error frame") << u"error"_s << int(ChatError::Kind::Server) << u"invalid_credentials"_s;
        QTest::newRow("upgrade") << u"upgrade"_s << int(ChatError::Kind::Server) << u"upgrade_required"_s;
        QTest::newRow("silent") << u"silent"_s << int(ChatError::Kind::Timeout) << QString();
        QTest::newRow("refused") << u"refused"_s << int(ChatError::Kind::Unreachable) << QString();
        QTest::newRow("ack first") << u"ack"_s << int(ChatError::Kind::UnexpectedReply) << QString();
    }

    void signInFailures()
    {
        QFETCH(QString, behaviour);
        QFETCH(int, kind);
        QFETCH(QString, code);

        // The short reply time is for the silent row, which would otherwise wait the full 15 s.
        Harness harness(20s, 100ms);
        if (behaviour == u"error")
            harness.peer.firstReplyError = serverError(u"invalid_credentials"_s);
        else if (behaviour == u"upgrade")
            harness.peer.firstReplyError = serverError(u"upgrade_required"_s, std::nullopt, 42);
        else if (behaviour == u"silent")
            harness.peer.silentFirstReply = true;
        else if (behaviour == u"refused")
            harness.transport->refuses = true;
        else
            harness.transport->responder = [](FakeConnection &connection, const ClientFrame &) {
                // A well-formed frame, but not one that can answer a login, so the sign-in fails
                // as an unexpected reply instead of waiting for the right one.
                connection.deliver(ServerFrame::ack({u"x"_s, message(u"c"_s, 1)}));
            };

        const auto failure = failureOf(harness.session->signIn(u"a@b.example"_s, u"password"_s, serverURL));
        QVERIFY(failure);
        QCOMPARE(int(failure->kind()), kind);
        QCOMPARE(failure->code(), code);
        QCOMPARE(harness.session->status(), ConnectionStatus::offline());
        // A refused attempt leaves no connection to look at; any other failure has to close the
        // one it opened.
        if (harness.connection())
            QVERIFY(harness.connection()->isClosed());
        // An upgrade demand changes the phase and passes on its build, 42. After the other
        // failures the session is as signed out as before and may simply try again.
        QCOMPARE(harness.session->phase(), behaviour == u"upgrade" ? SessionPhase::upgradeRequired(42)
                                                                   : SessionPhase::signedOut());
        // Nothing may be saved from a failed attempt, or the next start would try to resume with
        // it.
        QVERIFY(!harness.store->credentials);
    }

    void signUpAndRedeemFrames()
    {
        Harness harness;
        // Every field has outer spaces. Name, email and text are trimmed, the password is kept as
        // typed, and a company of nothing but white space is left out of the frame.
        QVERIFY(!failureOf(harness.session->signUp(u" Anna Rossi "_s, u" anna@rossi.example "_s, u"  \n"_s,
                                                   u" password "_s, u" Buongiorno\n"_s, serverURL)));
        const auto &signUp = harness.connection()->sent.first().get<SignUpRequest>();
        QCOMPARE(signUp.name, u"Anna Rossi"_s);
        QCOMPARE(signUp.email, u"anna@rossi.example"_s);
        QVERIFY(!signUp.companyName);
        QCOMPARE(signUp.password, u" password "_s);
        QCOMPARE(signUp.text, u"Buongiorno"_s);
        QCOMPARE(signUp.website, QString());
        QCOMPARE(signUp.client, clientInfo());

        QVERIFY(!failureOf(harness.session->redeemInvite(u"k7qm 2xhb"_s, u" Bruno "_s, u"password"_s, serverURL)));
        const auto &redeem = harness.connection()->sent.first().get<RedeemRequest>();
        // The typed code "k7qm 2xhb" is brought to its standard form before sending: upper case,
        // with a hyphen in place of the space.
        QCOMPARE(redeem.code, u"K7QM-2XHB"_s);
        QCOMPARE(redeem.name, u"Bruno"_s);
        // The second account action opens a connection of its own and closes the one left by the
        // sign-up.
        QCOMPARE(harness.transport->connections.size(), 2);
        QVERIFY(harness.transport->connections.first()->isClosed());
    }

    void outboxSurvivesDroppedConnection()
    {
        Harness harness;
        harness.addConversation(u"c1"_s);
        harness.signIn();
        harness.peer.acknowledges = false; // the peer stores, but the acks are lost
        harness.session->sendMessage(u"  primo \n"_s, u"c1"_s);
        harness.session->sendMessage(u"secondo"_s, u"c1"_s);
        const auto first = harness.connection();
        // The peer has stored both messages, but the session cannot know that without the acks, so
        // both stay in its outbox.
        QTRY_COMPARE(harness.peer.stores.size(), 2);
        QCOMPARE(first->sent.at(1).get<SendRequest>().text, u"primo"_s);
        // Copied now, because the outbox is empty by the time its identifiers are compared with
        // the frames sent again.
        const QList<PendingMessage> outbox = harness.session->state().outbox;
        QCOMPARE(outbox.size(), 2);

        // Acks are turned on before the drop, so the messages sent again on the next connection do
        // get confirmed.
        harness.peer.acknowledges = true;
        first->drop();
        QVERIFY(harness.onlineOnConnection(2));
        const auto second = harness.connection();
        QTRY_VERIFY(harness.session->state().outbox.isEmpty());

        // Resume, the catch-up page, then the outbox in order with the same identifiers.
        const QStringList types = second->sentTypes();
        // Only the first four frames are compared, since receipts may follow them.
        QCOMPARE(types.mid(0, 4), (QStringList{u"resume"_s, u"history"_s, u"send"_s, u"send"_s}));
        QCOMPARE(second->sent.first().get<ResumeRequest>().token, u"token-1"_s);
        // The same identifier lets the peer recognise a message it already stored; a new one would
        // make a duplicate.
        QCOMPARE(second->sent.at(2).get<SendRequest>().id, outbox.at(0).clientID);
        QCOMPARE(second->sent.at(3).get<SendRequest>().id, outbox.at(1).clientID);
        QCOMPARE(seqs(harness.session->state().messages.value(u"c1"_s)), (QList<qint64>{1, 2}));
        // Each message went out twice and was stored once.
        for (const int count : std::as_const(harness.peer.stores))
            QCOMPARE(count, 1);
    }

    void requestFailures()
    {
        // The short reply time makes the unanswered request fail after 100 ms.
        Harness harness(20s, 100ms);
        harness.signIn();
        const auto connection = harness.connection();

        // Nobody answers receipts.
        auto failure = failureOf(harness.session->receipts(u"c"_s, 1));
        QCOMPARE(failure->kind(), ChatError::Kind::Timeout);

        // An error frame answers it.
        connection->responder = nullptr;
        // With its responder gone the peer stays quiet, so the test can answer the request itself.
        auto refused = harness.session->deleteMessage(u"c"_s, 3);
        QTRY_COMPARE(connection->sentTypes().last(), u"delete"_s);
        // The error has to carry the id of the request it answers, and that id is known only once
        // the frame has been sent.
        const QString id = *connection->sent.last().requestID();
        connection->deliver(ServerFrame::error(serverError(u"forbidden"_s, id)));
        failure = failureOf(std::move(refused));
        QCOMPARE(failure->kind(), ChatError::Kind::Server);
        QCOMPARE(failure->code(), u"forbidden"_s);

        // A dropped connection fails it at once, long before its time-out.
        Harness slow(20s, 60s);
        slow.signIn();
        auto pending = slow.session->receipts(u"c"_s, 1);
        QTRY_COMPARE(slow.connection()->sentTypes().last(), u"receipts"_s);
        // Refusing has to start before the drop, or the session would be online again at once and
        // would not reach the waiting status checked below.
        slow.transport->refuses = true;
        slow.connection()->drop();
        failure = failureOf(std::move(pending));
        QCOMPARE(failure->kind(), ChatError::Kind::NotConnected);

        // While waiting to reconnect nothing is sent.
        QTRY_COMPARE(slow.session->status().kind(), ConnectionStatus::Kind::Waiting);
        failure = failureOf(slow.session->receipts(u"c"_s, 1));
        QCOMPARE(failure->kind(), ChatError::Kind::NotConnected);
    }

    // A caller awaiting an answer is let go when the session goes away, not left hanging.
    void droppedSessionFailsAwaitedRequest()
    {
        // The reply time of 60 s is far beyond the second allowed below, so a time-out cannot be
        // what ends the request.
        Harness harness(20s, 60s);
        harness.signIn();
        harness.connection()->responder = nullptr;
        // The outcome is shared with the task that fills it in, because that task ends after the
        // session is gone.
        const auto outcome = std::make_shared<AwaitTask::Outcome>();
        AwaitTask::capture(harness.session->receipts(u"c"_s, 1), outcome);
        QTRY_COMPARE(harness.connection()->sentTypes().last(), u"receipts"_s);
        harness.session.reset();
        QVERIFY(QTest::qWaitFor([&] { return outcome->done; }, 1000));
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->kind(), ChatError::Kind::NotConnected);
    }

    void gapFilledByHistoryPage()
    {
        Harness harness;
        harness.addConversation(u"c1"_s);
        // History from before the sign-in. The first catch-up brings it in as a latest page, which
        // leaves the session at number 3.
        for (int seq = 1; seq <= 3; ++seq)
            harness.peer.post(u"c1"_s, otherID, u"vecchio"_s);
        harness.signIn();
        const auto connection = harness.connection();
        // The first catch-up and its receipt have to be over before the gap is made, or their
        // frames would mix with the ones counted below.
        QTRY_COMPARE(harness.session->state().messages.value(u"c1"_s).size(), 3);
        QTRY_COMPARE(connection->sentTypes().count(u"delivered"_s), 1);
        harness.events.clear();

        // Stored by the peer but not delivered, so number 4 is missing when number 5 arrives.
        harness.peer.post(u"c1"_s, otherID, u"quattro"_s);
        const ChatMessage five = harness.peer.post(u"c1"_s, otherID, u"cinque"_s);
        connection->deliver(ServerFrame::message({five}));

        QTRY_COMPARE(harness.events.size(), 2);
        // Events follow the order of the numbers, not of arrival: 5 came first but is announced
        // after the page has brought 4.
        QCOMPARE(harness.events.at(0).message.seq, 4);
        QCOMPARE(harness.events.at(1).message.seq, 5);
        const auto history = harness.sentOf(ClientFrame::Kind::History).last().get<HistoryRequest>();
        // The page is asked for after 3, the last number held without a gap, so it brings 4 and 5.
        QCOMPARE(history.after, 3);
        QCOMPARE(seqs(harness.session->state().messages.value(u"c1"_s)), range(1, 5));
        QTRY_COMPARE(connection->sentTypes().count(u"delivered"_s), 2);
        // Leaves time for a needless second receipt; one naming 5 covers both messages.
        QTest::qWait(20);
        const auto receipts = harness.sentOf(ClientFrame::Kind::Delivered);
        QCOMPARE(receipts.size(), 2);
        QCOMPARE(receipts.last().get<ReadRequest>().seq, 5);
    }

    void resumeRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("session_expired") << u"session_expired"_s;
        QTest::newRow("not_authenticated") << u"not_authenticated"_s;
        QTest::newRow("upgrade_required") << u"upgrade_required"_s;
    }

    void resumeRefused()
    {
        QFETCH(QString, code);
        Harness harness;
        // The build is sent with each of the three codes, but it matters to the upgrade demand
        // alone.
        harness.peer.firstReplyError = serverError(code, std::nullopt, 42);
        const ChatState saved = stateWith(1, 3);
        harness.restoreWith(saved);
        // The saved state shows at once, before the server has said anything about the token.
        QCOMPARE(harness.session->state(), saved);

        // An upgrade demand says nothing against the token, so the saved sign-in stays.
        if (code == u"upgrade_required") {
            QTRY_COMPARE(harness.session->phase(), SessionPhase::upgradeRequired(42));
            QVERIFY(harness.store->credentials);
        } else {
            // A refused token is of no more use: the saved sign-in is deleted and the session
            // emptied. The saved state stays in the store, unlike after a sign-out by the user.
            QTRY_COMPARE(harness.session->phase(), SessionPhase::signedOut());
            QCOMPARE(harness.session->signOutReason(), SignOutReason::SessionExpired);
            QVERIFY(!harness.store->credentials);
            QCOMPARE(harness.session->state(), ChatState());
            QVERIFY(harness.store->states.contains(meID));
        }
        QCOMPARE(harness.session->status(), ConnectionStatus::offline());
        // These refusals are final. The first retry would come after 20 ms, so 100 ms is enough to
        // catch one.
        QTest::qWait(100);
        QCOMPARE(harness.transport->connections.size(), 1);
    }

    // A refusal read after the loop was stopped belongs to nobody.
    void staleResumeReplyIgnored()
    {
        Harness harness;
        harness.peer.silentFirstReply = true;
        harness.restoreWith(stateWith(1, 3));
        // The connection is opened from the event loop, so it can still be null on the first
        // tries.
        QTRY_COMPARE(harness.connection() ? harness.connection()->sentTypes() : QStringList(),
                     QStringList{u"resume"_s});
        // The event loop does not run between this line and stop(), so the refusal has arrived but
        // has not been acted on when the loop is stopped.
        harness.connection()->deliver(ServerFrame::error(serverError(u"session_expired"_s)));
        harness.session->stop();
        QVERIFY(harness.connection()->isClosed());
        QTest::qWait(50);
        // Stopping is not signing out. Had the late refusal counted, the phase would be signed out
        // and the credentials gone.
        QCOMPARE(harness.session->phase(), SessionPhase::signedIn());
        QVERIFY(harness.store->credentials);
    }

    // A frame read just before a teardown never reaches the state that follows it.
    void staleFrameNotApplied()
    {
        Harness harness;
        harness.addConversation(u"c1"_s);
        harness.signIn();
        // The conversation is empty, so the catch-up asks for nothing and the login stays the only
        // frame sent.
        QTRY_COMPARE(harness.connection()->sentTypes(), QStringList{u"login"_s});
        // Delivered and then stopped with no turn of the event loop between, so the message is
        // waiting to be read when the session is torn down.
        harness.connection()->deliver(ServerFrame::message({harness.peer.post(u"c1"_s, otherID, u"tardi"_s)}));
        harness.session->stop();
        QTest::qWait(50);
        QVERIFY(harness.session->state().messages.value(u"c1"_s).isEmpty());
        QVERIFY(harness.events.isEmpty());
    }

    void backoffWaitsDouble()
    {
        Harness harness;
        // Set before the restore, so that the very first attempt fails too.
        harness.transport->refuses = true;
        QList<ConnectionStatus> seen;
        connect(harness.session.get(), &ChatSession::statusChanged, this,
                [&] { seen.append(harness.session->status()); });
        harness.restoreWith(ChatState());
        // Six changes are three rounds of connecting and waiting.
        QTRY_VERIFY(seen.size() >= 6);
        // The manual clock stands still while the waits go by, so all three deadlines count from
        // the same moment: 20 ms, doubled to 40 and then to 80, which is also the maximum.
        const QDateTime now = harness.clock->now();
        QCOMPARE(seen.mid(0, 6), (QList<ConnectionStatus>{
                                     ConnectionStatus::connecting(), ConnectionStatus::waiting(now.addMSecs(20)),
                                     ConnectionStatus::connecting(), ConnectionStatus::waiting(now.addMSecs(40)),
                                     ConnectionStatus::connecting(), ConnectionStatus::waiting(now.addMSecs(80))}));
        harness.session->stop();
        QCOMPARE(harness.session->status(), ConnectionStatus::offline());
        // Refused attempts leave no connection, so they are counted by the addresses asked for.
        // The 200 ms that follow are longer than the longest wait of 80 ms.
        const auto attempts = harness.transport->addresses.size();
        QTest::qWait(200);
        QCOMPARE(harness.transport->addresses.size(), attempts);
    }

    void reconnectNowSkipsTheWait()
    {
        // With a wait of 30 s, far longer than onlineOnConnection() allows, only the skipped wait
        // can bring the session online in time.
        Harness harness(20s, 15s, Backoff(Backoff::Seconds(30), Backoff::Seconds(30), 0));
        harness.transport->refuses = true;
        harness.restoreWith(ChatState());
        QTRY_COMPARE(harness.session->status().kind(), ConnectionStatus::Kind::Waiting);
        harness.transport->refuses = false;
        harness.session->reconnectNow();
        QVERIFY(harness.onlineOnConnection(1));
        harness.session->reconnectNow(); // online: nothing happens
        QTest::qWait(20);
        QCOMPARE(harness.transport->connections.size(), 1);
    }

    void unansweredPingReconnects()
    {
        // Pings go out every 50 ms and have 50 ms to be answered, so a dead connection shows
        // quickly.
        Harness harness(50ms, 50ms);
        harness.signIn();
        const auto first = harness.connection();
        first->answersPings = false;
        QTRY_VERIFY(first->isClosed());
        // A single unanswered ping is enough to give the connection up; no second one is tried on
        // it.
        QCOMPARE(first->pings, 1);
        QVERIFY(harness.onlineOnConnection(2));
        // The session was signed in already, so it resumes with its token instead of logging in
        // again.
        QCOMPARE(harness.connection()->sentTypes().first(), u"resume"_s);
    }

    void refusedSendWaitsForRetry()
    {
        Harness harness;
        harness.addConversation(u"c1"_s);
        harness.signIn();
        // Silences this connection only, so that the test can refuse the message itself. The next
        // connection is answered by the peer again.
        harness.connection()->responder = nullptr;
        harness.session->sendMessage(u"troppo"_s, u"c1"_s);
        // The message's own identifier serves as the request id of its send frame, so an error
        // naming it marks exactly this message.
        const QString clientID = harness.session->state().outbox.first().clientID;
        harness.connection()->deliver(
            ServerFrame::error(serverError(u"message_too_long"_s, clientID)));
        QTRY_VERIFY(harness.session->state().outbox.first().failure);
        // The failure is kept as readable text, the same as the description of an error with this
        // code.
        QCOMPARE(*harness.session->state().outbox.first().failure,
                 ChatError::serverMessage(u"message_too_long"_s, std::nullopt));

        harness.connection()->drop();
        QVERIFY(harness.onlineOnConnection(2));
        QTest::qWait(20);
        // A refused message stays in the outbox but is passed over when the session comes back:
        // sending it unchanged would just be refused again.
        QVERIFY(!harness.connection()->sentTypes().contains(u"send"_s));

        harness.session->retry(clientID);
        QTRY_VERIFY(harness.session->state().outbox.isEmpty());
        // The retry keeps the identifier, so it is still the same message to the peer.
        QCOMPARE(harness.sentOf(ClientFrame::Kind::Send).first().get<SendRequest>().id, clientID);
        QCOMPARE(harness.peer.stores.value(clientID), 1);
    }

    void saveRestoreAndSignOut()
    {
        Harness harness;
        harness.addConversation(u"c1"_s);
        harness.signIn();
        QTRY_COMPARE(harness.store->stateSaves, 1); // the catch-up's save
        harness.session->stop();
        // Ten changes in one go, with no turn of the event loop between them, fall into a single
        // delayed save.
        for (int i = 0; i < 10; ++i)
            harness.session->sendMessage(u"offline %1"_s.arg(i), u"c1"_s);
        QTRY_COMPARE(harness.store->stateSaves, 3); // stop saved once, the burst once
        QTest::qWait(50);
        QCOMPARE(harness.store->stateSaves, 3);
        QCOMPARE(harness.store->states.value(meID).outbox.size(), 10);

        // The next start restores the account and sends the outbox after the welcome.
        Harness next;
        // The store is shared to stand for a program started again on the same data. The session
        // has to be rebuilt after that, because the one made by the constructor still holds the
        // harness's first store.
        next.store = harness.store;
        next.addConversation(u"c1"_s);
        next.session = std::make_unique<ChatSession>(next.transport, next.store, clientInfo(), Backoff(), 20s, 15s,
                                                     false, next.clock);
        next.session->restore();
        QCOMPARE(next.session->phase(), SessionPhase::signedIn());
        QCOMPARE(next.session->state().outbox.size(), 10);
        QVERIFY(next.onlineOnConnection(1));
        QTRY_VERIFY(next.session->state().outbox.isEmpty());
        QCOMPARE(next.peer.stores.size(), 10);

        // Signing out against a peer that never takes the farewell ends it anyway.
        next.connection()->holdsSends = true;
        const auto failure = failureOf(next.session->signOut());
        QVERIFY(!failure);
        QCOMPARE(next.connection()->sentTypes().last(), u"logout"_s);
        QCOMPARE(next.session->phase(), SessionPhase::signedOut());
        QCOMPARE(next.session->signOutReason(), SignOutReason::UserRequested);
        // A sign-out asked for by the user removes both the credentials and the saved state,
        // whereas an expired session leaves the state in the store.
        QVERIFY(!next.store->credentials);
        QVERIFY(!next.store->states.contains(meID));
        QVERIFY(!next.session->me());
    }

    // Changes that never pause long enough for the debounce are still saved, at most
    // saveMaxWait after the first unsaved one.
    void continuingChangesAreSavedWithinTheMaximumWait()
    {
        Harness harness;
        harness.clock->scale = 0.1; // a save 100 ms after the last change, 500 ms after the first
        harness.addConversation(u"c"_s);
        harness.signIn();
        QTRY_COMPARE(harness.store->stateSaves, 1); // the catch-up's save
        // Stopped, so the messages pile up in the outbox and each one is a change to save, with no
        // acks from the peer in between.
        harness.session->stop();

        // A change every 200 ms of the session's time, for 16 s of it.
        QElapsedTimer storm;
        storm.start();
        int changes = 0;
        // 1600 ms of real time are 16 s for the session at this scale, and the 20 ms pauses are
        // 200 ms for it, too short for the delayed save to run on its own.
        while (storm.elapsed() < 1600) {
            harness.session->sendMessage(u"messaggio %1"_s.arg(++changes), u"c"_s);
            QTest::qWait(20);
        }
        const int savedDuring = harness.store->stateSaves - 1;
        // With a save due at most 500 ms after the first unsaved change, 1600 ms have room for
        // about three. Asking for two leaves a slow machine some slack.
        QVERIFY2(savedDuring >= 2, qPrintable(u"%1 saves during the changes"_s.arg(savedDuring)));
        // Once the changes pause, the usual delayed save takes in the last ones, so none of the
        // messages is missing.
        QTRY_COMPARE(harness.store->states.value(meID).outbox.size(), changes);
    }

    void readPositionsGivenBack()
    {
        Harness harness;
        Conversation server = conversation(u"c"_s, 12);
        // The peer believes that this user has read up to 10, while the saved state below says 12,
        // as when a read frame was lost.
        server.reads.insert(meID, 10);
        harness.peer.conversations.insert(u"c"_s, server);
        ChatState saved = stateWith(1, 12);
        saved.conversations[u"c"_s].reads.insert(meID, 12);
        // The peer does not know this conversation. Its read position is reported all the same.
        saved.conversations.insert(u"gone"_s, conversation(u"gone"_s, 7));
        saved.conversations[u"gone"_s].reads.insert(meID, 7);
        harness.restoreWith(saved);
        QVERIFY(harness.onlineOnConnection(1));
        // Gathers the read frames by conversation, so the order in which the session sends them
        // does not matter.
        const auto reads = [&] {
            QMap<QString, qint64> positions;
            for (const ClientFrame &frame : harness.sentOf(ClientFrame::Kind::Read))
                positions.insert(frame.get<ReadRequest>().conversationID, frame.get<ReadRequest>().seq);
            return positions;
        };
        QTRY_COMPARE(reads(), (QMap<QString, qint64>{{u"c"_s, 12}, {u"gone"_s, 7}}));
        // The older position from the server must not pull the local marker back from 12 to 10.
        QCOMPARE(harness.session->state().readMarker(u"c"_s), 12);
        QCOMPARE(harness.connection()->sentTypes().first(), u"resume"_s);
    }

    void changesPages()
    {
        Harness harness;
        // The peer's conversation is at revision 5 and the saved one at 3, while both end at
        // message 3. There are changes to old messages to fetch, but no new messages.
        harness.peer.conversations.insert(u"c"_s, conversation(u"c"_s, 3, 5));
        ChatState saved = stateWith(1, 3);
        saved.revisions.insert(u"c"_s, 3);
        harness.restoreWith(saved);
        QVERIFY(harness.onlineOnConnection(1));
        QTRY_COMPARE(harness.sentOf(ClientFrame::Kind::Changes).size(), 1);
        const auto changes = harness.sentOf(ClientFrame::Kind::Changes);
        QCOMPARE(changes.first().get<ChangesRequest>().since, 3);
        // The page moves the saved revision from 3 to 5, which is the peer's own, so there is no
        // reason to ask again.
        QTRY_COMPARE(harness.session->state().revisions.value(u"c"_s), 5);
        QTest::qWait(20);
        QCOMPARE(harness.sentOf(ClientFrame::Kind::Changes).size(), 1);
    }

    // A faulty server whose pages bring nothing is not asked the same page again.
    void noProgressPagesAreNotRepeated()
    {
        Harness harness;
        harness.peer.conversations.insert(u"c"_s, conversation(u"c"_s, 9, 5));
        // Answers history and changes requests with empty pages, the changes page staying at
        // revision 3, and hands any other frame to the peer. It has to be set before the restore,
        // so that the first connection uses it.
        harness.transport->responder = [&](FakeConnection &connection, const ClientFrame &frame) {
            if (frame.kind == ClientFrame::Kind::History)
                connection.deliver(ServerFrame::history({*frame.requestID(), u"c"_s, {}, false}));
            else if (frame.kind == ClientFrame::Kind::Changes)
                connection.deliver(ServerFrame::changes({*frame.requestID(), u"c"_s, {}, false, 3}));
            else
                harness.peer.answer(connection, frame);
        };
        ChatState saved = stateWith(1, 3, 3);
        saved.revisions.insert(u"c"_s, 3);
        harness.restoreWith(saved);
        QVERIFY(harness.onlineOnConnection(1));
        QTRY_COMPARE(harness.sentOf(ClientFrame::Kind::History).size(), 1);
        // The mark for loading has to go even though the page brought nothing, or the conversation
        // would seem to load for ever.
        QTRY_VERIFY(harness.session->loadingHistory().isEmpty());
        QTest::qWait(50);
        // The session is still behind the peer, at message 3 of 9 and revision 3 of 5. A loop that
        // asked until it had caught up would repeat these requests without end.
        QCOMPARE(harness.sentOf(ClientFrame::Kind::History).size(), 1);
        QCOMPARE(harness.sentOf(ClientFrame::Kind::Changes).size(), 1);
    }

    void typingPacingAndExpiry()
    {
        Harness harness;
        harness.addConversation(u"c"_s);
        harness.signIn();
        const auto connection = harness.connection();
        const auto typing = [&] {
            QList<bool> flags;
            for (const ClientFrame &frame : harness.sentOf(ClientFrame::Kind::Typing))
                flags.append(frame.get<TypingRequest>().isTyping);
            return flags;
        };
        // Four keystrokes at 0, 1, 2 and 3 s give two typing=true signals, because repeats are
        // paced, and a single typing=false after the last one.
        for (int second = 0; second <= 3; ++second) {
            harness.session->noteTyping(u"c"_s);
            harness.clock->advance(1s);
        }
        QTRY_COMPARE(typing(), (QList<bool>{true, true, false}));
        QTest::qWait(80);
        QCOMPARE(typing().size(), 3);

        connection->deliver(ServerFrame::typing({u"c"_s, otherID, true}));
        QTRY_VERIFY(harness.session->state().typing.contains(u"c"_s));
        // No typing=false comes from the other user. Moving the clock on by 6.1 s has to be enough
        // to drop the mark, so a lost signal does not leave somebody typing for ever.
        harness.clock->advance(6100ms);
        QTRY_VERIFY(harness.session->state().typing.isEmpty());
    }

    // After a lost connection the typing signal starts over: no stale typing=false, and
    // the next keystroke signals at once.
    void lostConnectionStopsTyping()
    {
        Harness harness;
        harness.addConversation(u"c"_s);
        harness.signIn();
        harness.session->noteTyping(u"c"_s);
        QTRY_COMPARE(harness.sentOf(ClientFrame::Kind::Typing).size(), 1);
        harness.connection()->drop();
        QVERIFY(harness.onlineOnConnection(2));
        QTest::qWait(80);
        // sentOf() sees the new connection only, so this proves that no leftover typing=false was
        // sent on it.
        QVERIFY(harness.sentOf(ClientFrame::Kind::Typing).isEmpty());
        // The test has not moved the clock since the first keystroke, so pacing carried over from
        // the old connection would hold this signal back.
        harness.session->noteTyping(u"c"_s);
        QTRY_COMPARE(harness.sentOf(ClientFrame::Kind::Typing).size(), 1);
        QVERIFY(harness.sentOf(ClientFrame::Kind::Typing).first().get<TypingRequest>().isTyping);
    }

    void anotherUserSigningIn()
    {
        Harness harness;
        harness.addConversation(u"c"_s);
        harness.signIn();
        // Stopped first, so the message stays in the outbox as unsent work of the first user.
        harness.session->stop();
        harness.session->sendMessage(u"per anna"_s, u"c"_s);
        QCOMPARE(harness.session->state().outbox.size(), 1);

        ChatState other;
        other.me = user(u"u9"_s);
        other.organization = u"salvato"_s;
        harness.store->states.insert(u"u9"_s, other);
        // From here on the peer welcomes whoever signs in as u9, although the harness sends the
        // same email as before.
        harness.peer.me = user(u"u9"_s);
        harness.signIn();
        QCOMPARE(harness.session->me()->id, u"u9"_s);
        // The first user's unsent message must not follow into the other account, where it would
        // go out under the wrong name.
        QVERIFY(harness.session->state().outbox.isEmpty());
        QCOMPARE(harness.store->credentials->userID, u"u9"_s);
        QVERIFY(!harness.sentOf(ClientFrame::Kind::Send).size());
    }

    void removedConversationRaisesEvent()
    {
        Harness harness;
        harness.addConversation(u"c"_s);
        harness.signIn();
        harness.connection()->deliver(ServerFrame::conversationRemoved({u"c"_s}));
        // The event is raised even for a conversation the session does not hold.
        harness.connection()->deliver(ServerFrame::conversationRemoved({u"unknown"_s}));
        QTRY_COMPARE(harness.events.size(), 2);
        QCOMPARE(harness.events.at(0).kind, SessionEvent::Kind::Removed);
        QCOMPARE(harness.events.at(1).conversationID, u"unknown"_s);
        QVERIFY(!harness.session->state().conversations.contains(u"c"_s));
    }

    void failedNotesUpdateIsUndone()
    {
        Harness harness;
        ClientCompany company{u"k1"_s, u"Rossi"_s, u"vecchie"_s, at(9, 0, 0)};
        harness.session->stop();
        // Without a connection the update fails at once, before a company of this id is even
        // known.
        auto failure = failureOf(harness.session->updateClient(u"k1"_s, u"nuove"_s));
        QCOMPARE(failure->kind(), ChatError::Kind::NotConnected);

        harness.signIn();
        harness.connection()->deliver(ServerFrame::client({company}));
        QTRY_VERIFY(harness.session->state().clients.contains(u"k1"_s));
        // From now on every request on this connection is refused, each error carrying the id of
        // the request it answers.
        harness.connection()->responder = [](FakeConnection &connection, const ClientFrame &frame) {
            connection.deliver(ServerFrame::error(serverError(u"forbidden"_s, frame.requestID())));
        };
        auto update = harness.session->updateClient(u"k1"_s, u"nuove"_s);
        // The new notes show as soon as the update is started, before the server has answered.
        QCOMPARE(harness.session->state().clients.value(u"k1"_s).notes, u"nuove"_s);
        failure = failureOf(std::move(update));
        QCOMPARE(failure->code(), u"forbidden"_s);
        // The refusal puts back the notes held before the update, so the screen does not go on
        // showing something the server did not take.
        QCOMPARE(harness.session->state().clients.value(u"k1"_s).notes, u"vecchie"_s);
    }

    void unstoredTokenClearsCredentials()
    {
        Harness harness;
        // A sign-in of another user is already saved. If it stayed when the new token cannot be
        // stored, the next start would resume the wrong account.
        harness.store->credentials = SessionCredentials{serverURL, u"old"_s, u"someone-else"_s};
        harness.store->tokenStoreFails = true;
        // The sign-in itself still succeeds; the failed store costs just the restore at the next
        // start.
        harness.signIn();
        QVERIFY(!harness.store->credentials);
    }

    void restoredStateOfAnotherUserIsIgnored()
    {
        Harness harness;
        // Without a welcome nothing from the server fills the state, so what is compared below
        // comes from the restore alone.
        harness.peer.silentFirstReply = true;
        ChatState foreign = stateWith(1, 3);
        // The state is filed under this user's id but names somebody else as its owner. It is
        // dropped, while the credentials are still used to sign in.
        foreign.me = user(u"intruder"_s);
        harness.restoreWith(foreign);
        QCOMPARE(harness.session->phase(), SessionPhase::signedIn());
        QCOMPARE(harness.session->state(), ChatState());
    }

    void failedSignInKeepsRunningSession()
    {
        Harness harness;
        harness.addConversation(u"c"_s);
        harness.signIn();
        // Applies to the first reply on the next connection, the one opened by the failing
        // sign-in.
        harness.peer.firstReplyError = serverError(u"invalid_credentials"_s);
        const auto failure = failureOf(harness.session->signIn(u"x@y.example"_s, u"sbagliata"_s, serverURL));
        QCOMPARE(failure->code(), u"invalid_credentials"_s);
        // Has to be cleared, or the peer would answer the resume that follows with the same error.
        harness.peer.firstReplyError.reset();
        // The first connection is the original one, the second belongs to the failed attempt and
        // the third resumes the account that was running before.
        QVERIFY(harness.onlineOnConnection(3));
        QCOMPARE(harness.connection()->sentTypes().first(), u"resume"_s);
        QCOMPARE(harness.session->me()->id, meID);
    }

    void overlappingSignIns()
    {
        Harness harness;
        harness.peer.silentFirstReply = true;
        auto older = harness.session->signIn(u"a@b.example"_s, u"password"_s, serverURL);
        // The older attempt has to be waiting on its connection before the newer one starts, so
        // that there is something to take over from.
        QTRY_COMPARE(harness.transport->connections.size(), 1);
        const auto first = harness.connection();
        // Turned off before the newer attempt, so that one gets its welcome.
        harness.peer.silentFirstReply = false;
        auto newer = harness.session->signIn(u"a@b.example"_s, u"password"_s, serverURL);
        const auto failure = failureOf(std::move(older));
        // The overtaken attempt ends as not connected instead of waiting out its reply time, and
        // its connection is closed.
        QCOMPARE(failure->kind(), ChatError::Kind::NotConnected);
        QVERIFY(first->isClosed());
        QVERIFY(!failureOf(std::move(newer)));
        QCOMPARE(harness.session->status(), ConnectionStatus::online());
    }

    void messagingRequests()
    {
        Harness harness;
        harness.addConversation(u"c"_s);
        harness.signIn();
        auto failure = failureOf(harness.session->edit(u"c"_s, 1, u"   "_s));
        // Text that is blank after trimming is turned down on the client's side with the code a
        // server would use, and no frame is sent.
        QCOMPARE(failure->code(), u"bad_request"_s);
        QVERIFY(!harness.sentOf(ClientFrame::Kind::Edit).size());

        QVERIFY(!failureOf(harness.session->edit(u"c"_s, 1, u" nuovo "_s)));
        QCOMPARE(harness.sentOf(ClientFrame::Kind::Edit).first().get<EditRequest>().text, u"nuovo"_s);
        // The identifier comes from the peer's reply, so the task gives its value only once the
        // group exists there.
        QCOMPARE(finish(harness.session->createGroup(u" Gruppo "_s, {otherID})), u"g-new"_s);
        QVERIFY(!failureOf(harness.session->setAvatar(std::nullopt)));
        // No picture is sent as a request without an image, which clears the one in use.
        QVERIFY(!harness.sentOf(ClientFrame::Kind::SetAvatar).first().get<SetAvatarRequest>().image);
        QVERIFY(!failureOf(harness.session->leaveGroup(u"g-new"_s)));
        // Leaving has no frame of its own: it is a group update that removes the user's own id.
        QCOMPARE(harness.sentOf(ClientFrame::Kind::UpdateGroup).first().get<UpdateGroupRequest>().remove,
                 QList<QString>{meID});
    }

    void destroyedSessionLeavesNoLoopBehind_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("signing in") << false;
    }

    void destroyedSessionLeavesNoLoopBehind()
    {
        QFETCH(bool, online);
        Harness harness;
        // In the second row the peer stays quiet, so the session is destroyed in the middle of its
        // sign-in.
        harness.peer.silentFirstReply = !online;
        auto signIn = harness.session->signIn(u"a@b.example"_s, u"password"_s, serverURL);
        QTRY_COMPARE(harness.transport->connections.size(), 1);
        if (online)
            QTRY_COMPARE(harness.session->status(), ConnectionStatus::online());
        // Held weakly, so the test does not itself keep alive the connection it expects to be
        // freed.
        const std::weak_ptr<FakeConnection> connection = harness.connection();
        // The transport's list is another owner of the connection. With it cleared, only the
        // session and its loops can still hold it.
        harness.transport->connections.clear();

        harness.session.reset();
        // The loops end through events queued by the destruction, so these have to run before the
        // connection is checked.
        runPendingEvents();
        // Reading, writing, pinging and signing in have all stopped: nothing holds the connection.
        QVERIFY(connection.expired());
        // The sign-in task has finished in both rows; a caller still awaiting it is not left
        // hanging.
        QVERIFY(signIn.isReady());
    }
};

// The tests need an event loop but no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestChatSession)
#include "tst_chatsession.moc"
