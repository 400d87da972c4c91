/*
 * Runs the in-process demo server under two kinds of client: whole chat sessions signed in as
 * staff or as client, and bare connections opened through LocalTransport. Small helpers start each
 * coroutine from ordinary test code, park its outcome in a shared struct and spin the event loop
 * until the done flag is set. The session cases send messages and follow the sequence numbers as a
 * simulated partner reads and answers. The connection case switches automatic answers off and
 * watches the server's connection count through closing, dropping and logging out.
 */
#include "demo/DemoData.h"
#include "demo/DemoSessionFactory.h"
#include "demo/LocalConnection.h"
#include "demo/LocalTransport.h"
#include "session/ChatSession.h"
#include "support/ChatError.h"
#include "support/PendingEvents.h"

#include "AwaitTask.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The plain QTRY macros give up after 5 s by default, a thin margin over 3.4 s on a busy machine.
constexpr int replyWaitMs = 10000; // the simulated answer comes about 3.4 s after a send

// Shared by the coroutine and the code that waits for it. done is set last, after a success and
// after a ChatError alike, so done with a null session means the start failed.
struct Started {
    bool done = false;
    std::unique_ptr<ChatSession> session;
    std::optional<ChatError> error;
};

// The shared_ptr is taken by value, so the coroutine frame keeps the struct alive while it is
// suspended.
QCoro::Task<> start(Role role, std::shared_ptr<Started> started)
{
    // Built outside the co_await: GCC 12 destroys a braced temporary there twice.
    const ClientInfo client{3, u"1.0"_s, 7, u"test"_s};
    try {
        started->session = co_await makeDemoSession(role, client);
    } catch (const ChatError &error) {
        started->error = error;
    }
    started->done = true;
}

// Turns the asynchronous start into a blocking call. The returned task can be dropped because a
// QCoro task starts at once and runs on without its Task object.
std::unique_ptr<ChatSession> demoSession(Role role)
{
    const auto started = std::make_shared<Started>();
    start(role, started);
    // Covers both a timeout and a start that ended with an error. QVERIFY cannot be used here,
    // since it returns without a value, so the whole program is aborted.
    if (!QTest::qWaitFor([&] { return started->done; }, 10000) || !started->session)
        qFatal("the demonstration did not start");
    return std::move(started->session);
}

// Returns the first match, or an empty id when no title fits; an empty id then finds only default
// values in the state.
QString conversationTitled(const ChatSession &session, const QString &title)
{
    for (const Conversation &conversation : session.state().conversations) {
        if (conversation.title == title)
            return conversation.id;
    }
    return {};
}

QString userNamed(const ChatSession &session, const QString &name)
{
    for (const User &user : session.state().users) {
        if (user.name == name)
            return user.id;
    }
    return {};
}

// Once done is true, exactly one of value and error is set.
template<typename T>
struct Result {
    bool done = false;
    std::optional<T> value;
    std::optional<ChatError> error;
};

// Takes the task by value, so that this frame owns the operation it is suspended on.
template<typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<Result<T>> result)
{
    try {
        result->value = co_await std::move(task);
    } catch (const ChatError &error) {
        result->error = error;
    }
    result->done = true;
}

// Blocks until the task ends and does not rethrow a ChatError: callers look at error, or
// dereference value only where success is expected.
template<typename T>
std::shared_ptr<Result<T>> await(QCoro::Task<T> task)
{
    auto result = std::make_shared<Result<T>>();
    capture(std::move(task), result);
    if (!QTest::qWaitFor([&] { return result->done; }, 10000))
        qFatal("the awaited operation never ended");
    return result;
}

} // namespace

// The cases share no fixture; each builds its own sessions or server.
class TestLocalServerSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Coroutines left by a case end through queued events.
    void cleanup() { runPendingEvents(); }

    void staffDemonstration();
    void clientDemonstration();
    void demonstrationsAreSeparate();
    void localConnectionLifecycle();
};

// Follows one message from the staff side. The seeded history holds 5 messages, so the one sent
// gets seq 6 and Paolo's answer brings the list to 7.
void TestLocalServerSession::staffDemonstration()
{
    const std::unique_ptr<ChatSession> session = demoSession(Role::Staff);
    QCOMPARE(session->phase(), SessionPhase::signedIn());
    QCOMPARE(session->status(), ConnectionStatus::online());
    QVERIFY(session->isDemo());
    QCOMPARE(session->server(), QUrl(u"local://demo/ws"_s));
    QCOMPARE(session->me()->email, DemoData::staffEmail());
    QCOMPARE(session->state().organization, u"Orvel"_s);
    QCOMPARE(session->state().conversations.size(), 6);
    QCOMPARE(session->state().clients.size(), 5);

    const QString a = conversationTitled(*session, u"Edilizia Rinaldi S.r.l."_s);
    const QString paolo = userNamed(*session, u"Paolo Rinaldi"_s);
    session->ensureHistory(a);
    // The history arrives through the event loop, so the state is polled.
    QTRY_COMPARE(session->state().messages.value(a).size(), 5);
    QCOMPARE(session->state().messages.value(a).at(1).text, u"Buongiorno Paolo, sì: le stiamo guardando adesso."_s);

    session->sendMessage(u"Giovedì mattina va bene."_s, a);
    // Once the outbox is empty the sent message must already be in the list, so plain comparisons
    // follow. last() is still that message because the answer takes seconds to come.
    QTRY_VERIFY(session->state().outbox.isEmpty());
    QCOMPARE(session->state().messages.value(a).last().seq, 6);
    QCOMPARE(session->state().messages.value(a).last().text, u"Giovedì mattina va bene."_s);

    // Paolo, the company's client, receives, reads, types and answers.
    QTRY_COMPARE_WITH_TIMEOUT(session->state().conversations.value(a).delivered.value(paolo), 6, replyWaitMs);
    // reads holds the highest seq a user has read. The value 6 is there only until the answer
    // arrives and moves it to 7, so this wait has to come before the one for the answer.
    QTRY_COMPARE_WITH_TIMEOUT(session->state().conversations.value(a).reads.value(paolo), 6, replyWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(session->state().messages.value(a).size() == 7, replyWaitMs);
    const ChatMessage reply = session->state().messages.value(a).last();
    QCOMPARE(reply.authorID, paolo);
    QCOMPARE(reply.text, LocalServer::clientReplies().at(0));
    // Paolo's own answer counts as read by him, which lifts his mark from 6 to 7.
    QCOMPARE(session->state().conversations.value(a).reads.value(paolo), 7);
    QVERIFY(!session->state().typing.value(a).contains(paolo));

    const auto receipts = await(session->receipts(a, 6));
    // Checked before the loop, because value is empty after a failure.
    QVERIFY(!receipts->error);
    for (const ReceiptEntry &entry : *receipts->value) {
        if (entry.userID == paolo)
            QVERIFY(entry.readAt.has_value());
    }
}

// The same exchange from the client side: fewer conversations are visible, and the answer comes
// from Giulia of the staff.
void TestLocalServerSession::clientDemonstration()
{
    const std::unique_ptr<ChatSession> session = demoSession(Role::Client);
    QCOMPARE(session->me()->email, DemoData::clientEmail());
    QCOMPARE(session->state().clients.size(), 1);
    // The client's copy of its company record must carry no notes.
    QVERIFY(!session->state().clients.first().notes);
    QStringList titles;
    for (const Conversation &conversation : session->state().conversations)
        titles.append(conversation.title);
    // Sorting makes the comparison independent of the order in which the state lists
    // conversations.
    titles.sort();
    QCOMPARE(titles, (QStringList{u"Cantiere via Roma"_s, u"Edilizia Rinaldi S.r.l."_s}));

    const QString a = conversationTitled(*session, u"Edilizia Rinaldi S.r.l."_s);
    const QString giulia = userNamed(*session, u"Giulia Ferraris"_s);
    session->ensureHistory(a);
    QTRY_COMPARE(session->state().messages.value(a).size(), 5);
    session->sendMessage(u"Allora a giovedì."_s, a);
    QTRY_VERIFY(session->state().outbox.isEmpty());
    // The typing mark is gone again once the answer is in, so it must be caught before waiting for
    // the seventh message.
    QTRY_VERIFY_WITH_TIMEOUT(session->state().typing.value(a).contains(giulia), replyWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(session->state().messages.value(a).size() == 7, replyWaitMs);
    QCOMPARE(session->state().messages.value(a).last().authorID, giulia);
    QCOMPARE(session->state().messages.value(a).last().text, LocalServer::staffReplies().at(0));
    QVERIFY(!session->state().typing.value(a).contains(giulia));
    QCOMPARE(session->state().conversations.value(a).reads.value(giulia), 7);
}

void TestLocalServerSession::demonstrationsAreSeparate()
{
    const std::unique_ptr<ChatSession> first = demoSession(Role::Staff);
    const QString d = conversationTitled(*first, u"Pasticceria Dolce Vita"_s);
    first->sendMessage(u"Solo nella prima"_s, d);
    // The second demonstration starts only after this send is complete, so a shared server would
    // already show the message.
    QTRY_VERIFY(first->state().outbox.isEmpty());
    const std::unique_ptr<ChatSession> second = demoSession(Role::Staff);
    QVERIFY(conversationTitled(*second, u"Pasticceria Dolce Vita"_s) != d);
    // Looked up by the second session's own id. The seeded conversation ends at seq 1; a message
    // leaking over from the first would make it 2.
    QCOMPARE(second->state().conversations.value(conversationTitled(*second, u"Pasticceria Dolce Vita"_s)).lastSeq, 1);
}

// Takes three connections through one server in turn: closed explicitly, released without close,
// and ended by a logout.
void TestLocalServerSession::localConnectionLifecycle()
{
    LocalServer::Options options = demoServerOptions();
    options.autoReply = false;
    const std::shared_ptr<LocalServer> server = LocalServer::seeded(options);
    LocalTransport transport(server);
    const ClientInfo client{3, u"1.0"_s, 7, u"test"_s};

    // The local transport opens whatever the address says; the later calls pass an empty URL.
    auto opened = await(transport.connect(QUrl(u"non è un indirizzo"_s)));
    std::shared_ptr<TransportConnection> connection = *opened->value;
    QCOMPARE(server->connectionCount(), 1);
    QVERIFY(!AwaitTask::failureOf(
        connection->send(ClientFrame::login(LoginRequest{DemoData::staffEmail(), DemoData::password(), client}))));
    QVERIFY(!AwaitTask::failureOf(connection->ping()));
    const ServerFrame welcome = *await(connection->receive())->value;
    QCOMPARE(welcome.kind, ServerFrame::Kind::Welcome);

    // Close: later sends and pings fail, and the server lets the peer go.
    connection->close();
    connection->close();
    QCOMPARE(AwaitTask::failureOf(connection->send(ClientFrame::logout()))->kind(), ChatError::Kind::NotConnected);
    QCOMPARE(AwaitTask::failureOf(connection->ping())->kind(), ChatError::Kind::NotConnected);
    // A receive on a closed connection must end with an error; if it hung, await would abort the
    // program after 10 s.
    QCOMPARE(await(connection->receive())->error->kind(), ChatError::Kind::NotConnected);
    QTRY_COMPARE(server->connectionCount(), 0);

    // Released without close, a connection still ends its peer, and its user goes offline.
    opened = await(transport.connect(QUrl()));
    connection = *opened->value;
    // The outcome is dropped here, since isConnected below shows whether the login took effect.
    AwaitTask::failureOf(connection->send(ClientFrame::login(LoginRequest{DemoData::clientEmail(), DemoData::password(), client})));
    QVERIFY(server->isConnected(server->account(DemoData::clientEmail())->user.id));
    connection.reset();
    // opened holds a second shared_ptr to the same connection. Resetting connection alone would
    // keep it alive and the count would stay at 1.
    opened.reset();
    QTRY_COMPARE(server->connectionCount(), 0);
    QVERIFY(!server->isConnected(server->account(DemoData::clientEmail())->user.id));

    // A logout ends the queue from the server's side.
    connection = *await(transport.connect(QUrl()))->value;
    AwaitTask::failureOf(connection->send(ClientFrame::login(LoginRequest{DemoData::clientEmail(), DemoData::password(), client})));
    AwaitTask::failureOf(connection->send(ClientFrame::logout()));
    // The Welcome queued before the logout is still handed out; only the next receive reports the
    // end.
    QCOMPARE(await(connection->receive())->value->kind, ServerFrame::Kind::Welcome);
    QCOMPARE(await(connection->receive())->error->kind(), ChatError::Kind::NotConnected);
    QCOMPARE(AwaitTask::failureOf(connection->ping())->kind(), ChatError::Kind::NotConnected);
}

QTEST_GUILESS_MAIN(TestLocalServerSession)
#include "tst_localserversession.moc"
