// The chat session over the real WebSocket transport against a scripted peer on
// 127.0.0.1: the exact frames on the wire, a dropped connection, silence and sign-out.

#include "AwaitTask.h"
#include "ChatStateFixture.h"
#include "FakePeer.h"
#include "MemorySessionStore.h"
#include "ScriptedServer.h"

#include "session/ChatSession.h"
#include "support/PendingEvents.h"
#include "transport/WebSocketTransport.h"

#include <QTest>

using namespace ChatStateFixture;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using AwaitTask::failureOf;

namespace {

QStringList typesOf(const QList<ClientFrame> &frames)
{
    QStringList types;
    for (const ClientFrame &frame : frames)
        types.append(frame.type());
    return types;
}

// The session is declared last because its constructor takes the store, which must already exist,
// and because members are destroyed in reverse order, so the session goes while the server and
// peer are still there. The responder captures this, so a harness has to stay where it was built.
struct WireHarness {
    ScriptedServer server;
    FakePeer peer{user(meID)};
    std::shared_ptr<MemorySessionStore> store = std::make_shared<MemorySessionStore>();
    ChatSession session;

    // The backoff is built from 0.02 s and 0.08 s so that a reconnect fits easily into the 5 s a
    // QTRY macro waits by default. Cases about silence pass a short reply time-out instead of the
    // 15 s.
    explicit WireHarness(ScriptedServer::Mode mode = ScriptedServer::Mode::Scripted,
                         std::chrono::milliseconds replyTimeout = 15s)
        : server(mode)
        , session(std::make_shared<WebSocketTransport>(), store, ClientInfo{3, u"1.0"_s, 7, u"Linux"_s},
                  Backoff(Backoff::Seconds(0.02), Backoff::Seconds(0.08), 0), 20s, replyTimeout)
    {
        peer.users.append(user(otherID));
        peer.conversations.insert(u"c1"_s, conversation(u"c1"_s));
        // Each reply goes to the client number its request came from, so after a reconnect the
        // answers reach the new connection and not the aborted one.
        server.setResponder([this](const ClientFrame &frame, int client) {
            peer.respond(frame, [this, client](ServerFrame reply) { server.send(reply, client); });
        });
    }

    // Gives the failure, or nothing on success, which is why cases check for !signIn(). An empty
    // URL means the harness's own server.
    std::optional<ChatError> signIn(QUrl url = {})
    {
        return failureOf(session.signIn(u"anna@studio.example"_s, u"password"_s, url.isEmpty() ? server.url() : url));
    }
};

} // namespace

class TestChatSessionWire : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Coroutines left by a case end through queued events.
    void cleanup() { runPendingEvents(); }

    void signInCatchUpAndSend()
    {
        WireHarness harness;
        harness.peer.post(u"c1"_s, otherID, u"uno"_s);
        harness.peer.post(u"c1"_s, otherID, u"due"_s);
        QVERIFY(!harness.signIn());
        QCOMPARE(harness.session.status(), ConnectionStatus::online());
        // Login, history and delivered must all have arrived before the send below, or the exact
        // order compared further down would depend on timing.
        QVERIFY(harness.server.waitForFrames(3));
        QTRY_COMPARE(harness.session.state().messages.value(u"c1"_s).size(), 2);

        harness.session.sendMessage(u"tre"_s, u"c1"_s);
        QTRY_VERIFY(harness.session.state().outbox.isEmpty());
        QCOMPARE(typesOf(harness.server.frames()),
                 (QStringList{u"login"_s, u"history"_s, u"delivered"_s, u"send"_s}));
        QCOMPARE(seqs(harness.session.state().messages.value(u"c1"_s)), range(1, 3));
    }

    void outboxAcrossAbortedConnection()
    {
        WireHarness harness;
        QVERIFY(!harness.signIn());
        harness.peer.acknowledges = false;
        harness.session.sendMessage(u"primo"_s, u"c1"_s);
        harness.session.sendMessage(u"secondo"_s, u"c1"_s);
        // The login and both sends have to reach the server before the abort, otherwise the first
        // three frames compared below could be cut short.
        QVERIFY(harness.server.waitForFrames(3));
        harness.peer.acknowledges = true;
        harness.server.abortClient(0);

        QVERIFY(harness.server.waitForClients(2));
        QTRY_VERIFY(harness.session.state().outbox.isEmpty());
        const QStringList types = typesOf(harness.server.frames());
        QCOMPARE(types.mid(0, 3), (QStringList{u"login"_s, u"send"_s, u"send"_s}));
        // The new connection resumes and catches up first, then repeats both unconfirmed sends in
        // their original order. The slice of four leaves out whatever follows them.
        QCOMPARE(types.mid(3, 4), (QStringList{u"resume"_s, u"history"_s, u"send"_s, u"send"_s}));
        QTRY_COMPARE(seqs(harness.session.state().messages.value(u"c1"_s)), range(1, 2));
        // Four send frames went out for two messages. Two entries with a count of 1 show that the
        // repeats were not stored again.
        QCOMPARE(harness.peer.stores.size(), 2);
        for (const int count : std::as_const(harness.peer.stores))
            QCOMPARE(count, 1);
    }

    // A refused connection counts as Unreachable, while a peer that completes the handshake and
    // then says nothing ends in Timeout once the 300 ms are over.
    void unreachableAndSilentPeers()
    {
        WireHarness refused;
        auto failure = refused.signIn(ScriptedServer::refusingUrl());
        QCOMPARE(failure->kind(), ChatError::Kind::Unreachable);

        WireHarness silent(ScriptedServer::Mode::SilentAfterHandshake, 300ms);
        failure = silent.signIn();
        QCOMPARE(failure->kind(), ChatError::Kind::Timeout);
        QCOMPARE(silent.session.status(), ConnectionStatus::offline());
    }

    // A peer that takes the TCP connection but never completes the opening handshake
    // holds the first send: the reply time-out covers it, for sign-in and for resume.
    void handshakeThatNeverCompletes()
    {
        WireHarness signIn(ScriptedServer::Mode::SilentBeforeHandshake, 300ms);
        const auto outcome = std::make_shared<AwaitTask::Outcome>();
        AwaitTask::capture(signIn.session.signIn(u"anna@studio.example"_s, u"password"_s, signIn.server.url()),
                           outcome);
        // The bound of 5 s lies far above the 300 ms time-out, so a sign-in that never ends fails
        // here with done still false.
        QVERIFY(QTest::qWaitFor([&] { return outcome->done; }, 5000));
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->kind(), ChatError::Kind::Unreachable);
        QCOMPARE(signIn.session.status(), ConnectionStatus::offline());

        WireHarness resume(ScriptedServer::Mode::SilentBeforeHandshake, 300ms);
        resume.store->credentials = SessionCredentials{resume.server.url(), u"token-0"_s, meID};
        resume.session.restore();
        // Unlike a failed sign-in, which ends offline, a failed resume leaves the session waiting.
        QTRY_COMPARE_WITH_TIMEOUT(resume.session.status().kind(), ConnectionStatus::Kind::Waiting, 5000);
    }

    void signOutSaysGoodbyeAndCloses()
    {
        WireHarness harness;
        QVERIFY(!harness.signIn());
        QVERIFY(!failureOf(harness.session.signOut()));
        QCOMPARE(harness.session.phase(), SessionPhase::signedOut());
        // The frame list and the close code are read only after the disconnect, when no further
        // frame can follow the logout. 1000 is WebSocket's code for a normal closure.
        QVERIFY(harness.server.waitForDisconnect(0));
        QCOMPARE(typesOf(harness.server.frames()).last(), u"logout"_s);
        QCOMPARE(harness.server.closeCode(0), 1000);
    }
};

QTEST_GUILESS_MAIN(TestChatSessionWire)
#include "tst_chatsessionwire.moc"
