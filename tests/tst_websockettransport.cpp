/*
 * Runs a WebSocketTransport connection against a scripted server and checks what each call yields:
 * a frame, a DecodingError or a kind of ChatError. A case opens a connection, starts calls that
 * return coroutine tasks, lets the event loop run until a task is ready, then takes the outcome
 * out through finish() or failure(). Opening does not wait for the handshake, so a case that needs
 * the peer first waits for the server to see a client or for a send to complete. Waiting with
 * settles() before taking an outcome turns a call that hangs into a failed check.
 */
#include "Finish.h"
#include "ScriptedServer.h"

#include "support/ChatError.h"
#include "support/PendingEvents.h"
#include "transport/WebSocketConnection.h"
#include "transport/WebSocketTransport.h"
#include "wire/DecodingError.h"

#include <QCoro/QCoroTask>
#include <QDataStream>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// An upper bound and not a delay: the wait ends as soon as the task is ready.
constexpr int SettleMilliseconds = 5000;

// The transport is a temporary that is gone when this returns, so the connection has to work
// without it.
std::shared_ptr<TransportConnection> open(const QUrl &server)
{
    return finish(WebSocketTransport().connect(server));
}

// Runs the event loop until the task has finished; false when it has not in time.
template<class T>
bool settles(const QCoro::Task<T> &task, int timeoutMilliseconds = SettleMilliseconds)
{
    // The task is only borrowed, so the caller can still move it into failure() or finish(). Ready
    // covers both endings, a value and an exception; this does not tell them apart.
    return QTest::qWaitFor([&] { return task.isReady(); }, timeoutMilliseconds);
}

using Failure = std::optional<ChatError::Kind>;
// Default-constructed and so empty, which equals what failure() returns when nothing was thrown.
const Failure Succeeded;
const Failure Unreachable = ChatError::Kind::Unreachable;

// The kind of ChatError the finished task failed with; absent when it succeeded.
template<class T>
Failure failure(QCoro::Task<T> task)
{
    try {
        // The value is dropped. Only ChatError is caught: a DecodingError passes through to the
        // case and is not mistaken for success.
        finish(std::move(task));
    } catch (const ChatError &error) {
        return error.kind();
    }
    return std::nullopt;
}

// Drops the frame, so that a receive has the same Task<void> type as a send or a ping and all
// three can stand in one conditional expression. The task is taken by value and so lives in the
// coroutine while it is suspended; an exception from it passes on through the co_await.
QCoro::Task<void> anyFrame(QCoro::Task<ServerFrame> receive)
{
    co_await std::move(receive);
}

ClientFrame typing(const QString &conversationID)
{
    return ClientFrame::typing(TypingRequest{conversationID, true});
}

ServerFrame presence(const QString &userID)
{
    return ServerFrame::presence(PresenceEvent{userID, true});
}

// One JSON text of exactly `bytes` bytes that reads as an unknown frame.
QByteArray paddedFrame(qsizetype bytes)
{
    const QByteArray head = R"({"pad":")";
    const QByteArray tail = R"(","type":"riempitivo"})";
    // Head and tail take 8 and 22 bytes, so a call for 100 bytes pads with 70 times 'x'. Below 30
    // bytes the requested length cannot be met.
    return head + QByteArray(bytes - head.size() - tail.size(), 'x') + tail;
}

} // namespace

// Has no fields: each case keeps its server and connection as locals, with the server declared
// first and so destroyed last.
class TestWebSocketTransport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Coroutines left by a case end through queued events.
    void cleanup() { runPendingEvents(); }

    void connectRefusesOtherSchemes_data();
    void connectRefusesOtherSchemes();
    void framesSentBeforeTheHandshakeArriveInOrder();
    void textAndBinaryMessagesReadAlike();
    void undecodableTextFailsWithTheDecodingError();
    void unknownTypeReadsAsUnknownFrame();
    void messageSizeLimit_data();
    void messageSizeLimit();
    void oversizedFrameEndsTheConnectionAtItsHeader();
    void pingIsAnswered();
    void pingFailsWhenThePeerHasClosed();
    void serverCloseFailsReceiveAfterWhatArrivedBefore();
    void refusedServerFailsFirstCall_data();
    void refusedServerFailsFirstCall();
    void closeSendsNormalClosureOnce();
    void closeFailsWaitingCallsAtOnce_data();
    void closeFailsWaitingCallsAtOnce();
    void droppingTheConnectionFailsAWaitingReceive();
};

void TestWebSocketTransport::connectRefusesOtherSchemes_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("http") << u"http://127.0.0.1:1/ws"_s;
    QTest::newRow("https") << u"https://127.0.0.1:1/ws"_s;
    QTest::newRow("local") << u"local://demo/ws"_s;
    // Without a scheme QUrl reads the whole text as a relative path, so the scheme is empty; that
    // must be refused too.
    QTest::newRow("missing") << u"127.0.0.1/ws"_s;
}

void TestWebSocketTransport::connectRefusesOtherSchemes()
{
    QFETCH(QString, address);
    auto task = WebSocketTransport().connect(QUrl(address));
    // Refused before anything else happens, without the event loop.
    QVERIFY(task.isReady());
    // The refusal has to travel inside the task. A throw from connect() itself would escape at the
    // call above, outside the try in failure().
    QCOMPARE(failure(std::move(task)), Failure(ChatError::Kind::InvalidServerAddress));
}

void TestWebSocketTransport::framesSentBeforeTheHandshakeArriveInOrder()
{
    ScriptedServer server;
    auto connection = open(server.url());
    // The three sends start without waiting for the server or for one another, so their order has
    // to hold while all are pending.
    auto first = connection->send(typing(u"c1"_s));
    auto second = connection->send(typing(u"c2"_s));
    auto third = connection->send(ClientFrame::logout());
    QVERIFY(settles(first) && settles(second) && settles(third));
    QCOMPARE(failure(std::move(third)), Succeeded);

    QVERIFY(server.waitForFrames(3));
    QCOMPARE(server.frames(), (QList<ClientFrame>{typing(u"c1"_s), typing(u"c2"_s), ClientFrame::logout()}));
    // The comparison of decoded frames would hold whatever the spacing or key order; this one pins
    // the exact text.
    QCOMPARE(server.texts().first(), uR"({"conversationID":"c1","isTyping":true,"type":"typing"})"_s);
}

void TestWebSocketTransport::textAndBinaryMessagesReadAlike()
{
    ScriptedServer server;
    auto connection = open(server.url());
    // open() can return before the server has anyone to write to, so messages that the server
    // starts must wait for the client here.
    QVERIFY(server.waitForClients(1));

    server.send(presence(u"u1"_s));
    server.sendBinary(WireCoding::encode(presence(u"u2"_s)));
    QCOMPARE(finish(connection->receive()), presence(u"u1"_s));
    QCOMPARE(finish(connection->receive()), presence(u"u2"_s));
}

void TestWebSocketTransport::undecodableTextFailsWithTheDecodingError()
{
    ScriptedServer server;
    auto connection = open(server.url());
    QVERIFY(server.waitForClients(1));

    // The first text is no JSON at all; the second is a valid object with a type but no user. Each
    // must use up exactly one receive(), or the presence sent later would not be the third result.
    server.sendText(u"non è JSON"_s);
    server.sendText(uR"({"type":"presence","online":true})"_s);
    QVERIFY_THROWS_EXCEPTION(DecodingError, finish(connection->receive()));
    QVERIFY_THROWS_EXCEPTION(DecodingError, finish(connection->receive()));
    // The connection itself is still usable; the session decides to end it.
    server.send(presence(u"u1"_s));
    QCOMPARE(finish(connection->receive()), presence(u"u1"_s));
}

void TestWebSocketTransport::unknownTypeReadsAsUnknownFrame()
{
    ScriptedServer server;
    auto connection = open(server.url());
    QVERIFY(server.waitForClients(1));

    // An unrecognised type is no decoding error: the frame keeps the type's name, accent included,
    // and the extra "x" does no harm.
    server.sendText(uR"({"type":"novità","x":1})"_s);
    QCOMPARE(finish(connection->receive()), ServerFrame::unknown(u"novità"_s));
}

void TestWebSocketTransport::messageSizeLimit_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<bool>("accepted");
    // The limit is inclusive: 4194304 bytes pass and 4194305 fail, in both kinds of message.
    const qint64 limit = WebSocketConnection::maximumMessageBytes;
    QTest::newRow("text at the limit") << limit << false << true;
    QTest::newRow("binary at the limit") << limit << true << true;
    QTest::newRow("text one byte over") << limit + 1 << false << false;
    QTest::newRow("binary one byte over") << limit + 1 << true << false;
}

void TestWebSocketTransport::messageSizeLimit()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, binary);
    QFETCH(bool, accepted);
    // Pins the constant itself, since the rows are derived from it and would follow a change
    // unnoticed.
    QCOMPARE(WebSocketConnection::maximumMessageBytes, qint64(4194304));

    ScriptedServer server;
    auto connection = open(server.url());
    QVERIFY(server.waitForClients(1));

    const QByteArray message = paddedFrame(bytes);
    QCOMPARE(message.size(), bytes);
    // The padded text is ASCII, so its UTF-8 form on the wire is again exactly `bytes` long and
    // both branches test the same size.
    if (binary)
        server.sendBinary(message);
    else
        server.sendText(QString::fromLatin1(message));

    auto received = connection->receive();
    QVERIFY(settles(received));
    // Too long a message counts as a lost connection, Unreachable, and not as a DecodingError.
    if (accepted)
        QCOMPARE(finish(std::move(received)), ServerFrame::unknown(u"riempitivo"_s));
    else
        QCOMPARE(failure(std::move(received)), Unreachable);
}

// Qt's own server splits long messages into small frames, so only a hand-made header
// announces one frame over the limit. Nothing of its payload ever comes: the client must
// not wait for it.
void TestWebSocketTransport::oversizedFrameEndsTheConnectionAtItsHeader()
{
    ScriptedServer server(ScriptedServer::Mode::SilentAfterHandshake);
    auto connection = open(server.url());
    // A send completes only once the handshake has, so the header follows its reply.
    QCOMPARE(failure(connection->send(ClientFrame::logout())), Succeeded);

    QByteArray header;
    // QDataStream writes big-endian by default, the order a WebSocket header needs. The ten bytes
    // are 81 7F 00 00 00 00 00 40 00 01.
    QDataStream stream(&header, QIODevice::WriteOnly);
    // FIN and text, no mask, then a 64-bit length.
    stream << quint8(0x81) << quint8(127) << quint64(WebSocketConnection::maximumMessageBytes + 1);
    server.sendRaw(header);

    auto received = connection->receive();
    // Shorter than the default wait, as the header alone has to settle this.
    QVERIFY(settles(received, 1000));
    QCOMPARE(failure(std::move(received)), Unreachable);
    QVERIFY(server.waitForDisconnect());
}

void TestWebSocketTransport::pingIsAnswered()
{
    ScriptedServer server;
    auto connection = open(server.url());
    // Sent at once, before the handshake: the ping waits for it.
    auto first = connection->ping();
    // Starts while the first ping is still unanswered: each of the two must finish, and neither
    // may take the other's place.
    auto second = connection->ping();
    QVERIFY(settles(first) && settles(second));
    QCOMPARE(failure(std::move(first)), Succeeded);
    QCOMPARE(failure(std::move(second)), Succeeded);
    // The connection survived both.
    server.send(presence(u"u1"_s));
    QCOMPARE(finish(connection->receive()), presence(u"u1"_s));
}

void TestWebSocketTransport::pingFailsWhenThePeerHasClosed()
{
    ScriptedServer server;
    auto connection = open(server.url());
    QVERIFY(server.waitForClients(1));
    server.closeClient(QWebSocketProtocol::CloseCodeGoingAway);
    // The server has seen the connection end before the ping starts, so this covers a call made
    // after the close, not one that the close interrupts.
    QVERIFY(server.waitForDisconnect());

    auto ping = connection->ping();
    QVERIFY(settles(ping));
    QCOMPARE(failure(std::move(ping)), Unreachable);
}

void TestWebSocketTransport::serverCloseFailsReceiveAfterWhatArrivedBefore()
{
    ScriptedServer server;
    auto connection = open(server.url());
    QVERIFY(server.waitForClients(1));
    server.send(presence(u"u1"_s));
    server.closeClient(QWebSocketProtocol::CloseCodeNormal);
    QVERIFY(server.waitForDisconnect());

    // Nobody was receiving when this frame came, so it must have been kept, and the close may be
    // reported only after it.
    QCOMPARE(finish(connection->receive()), presence(u"u1"_s));
    auto receive = connection->receive();
    QVERIFY(settles(receive));
    QCOMPARE(failure(std::move(receive)), Unreachable);
    auto send = connection->send(ClientFrame::logout());
    QVERIFY(settles(send));
    QCOMPARE(failure(std::move(send)), Unreachable);
}

void TestWebSocketTransport::refusedServerFailsFirstCall_data()
{
    QTest::addColumn<bool>("sendFirst");
    QTest::newRow("send") << true;
    QTest::newRow("receive") << false;
}

// connect() still hands over a connection here; the refusal comes out of whichever call is made
// first, hence the two rows.
void TestWebSocketTransport::refusedServerFailsFirstCall()
{
    QFETCH(bool, sendFirst);
    auto connection = open(ScriptedServer::refusingUrl());
    QVERIFY(connection);

    std::optional<ChatError::Kind> failed;
    if (sendFirst) {
        auto send = connection->send(ClientFrame::logout());
        QVERIFY(settles(send));
        failed = failure(std::move(send));
    } else {
        auto receive = connection->receive();
        QVERIFY(settles(receive));
        failed = failure(std::move(receive));
    }
    QCOMPARE(failed, Unreachable);
}

void TestWebSocketTransport::closeSendsNormalClosureOnce()
{
    ScriptedServer server;
    auto connection = open(server.url());
    // A completed send means that the handshake is over, so close() below ends an open connection.
    QCOMPARE(failure(connection->send(ClientFrame::logout())), Succeeded);
    QVERIFY(server.waitForFrames(1));

    connection->close();
    // A repeated close() must not disturb the first: the server still reads 1000, the protocol's
    // code for normal closure.
    connection->close();
    QVERIFY(server.waitForDisconnect());
    QCOMPARE(server.closeCode(), std::optional<int>(1000));
}

void TestWebSocketTransport::closeFailsWaitingCallsAtOnce_data()
{
    QTest::addColumn<ScriptedServer::Mode>("mode");
    QTest::addColumn<QString>("call");
    // A server that stays silent keeps each call waiting until close() ends it.
    QTest::newRow("receive, open") << ScriptedServer::Mode::SilentAfterHandshake << u"receive"_s;
    QTest::newRow("ping, open") << ScriptedServer::Mode::SilentAfterHandshake << u"ping"_s;
    // Only these rows include a send. On an open connection a send completes without any reply
    // from the peer, so it would not be found waiting.
    QTest::newRow("receive, handshaking") << ScriptedServer::Mode::SilentBeforeHandshake << u"receive"_s;
    QTest::newRow("send, handshaking") << ScriptedServer::Mode::SilentBeforeHandshake << u"send"_s;
    QTest::newRow("ping, handshaking") << ScriptedServer::Mode::SilentBeforeHandshake << u"ping"_s;
}

void TestWebSocketTransport::closeFailsWaitingCallsAtOnce()
{
    QFETCH(ScriptedServer::Mode, mode);
    QFETCH(QString, call);
    ScriptedServer server(mode);
    auto connection = open(server.url());
    QVERIFY(server.waitForClients(1));

    auto waiting = call == u"send" ? connection->send(ClientFrame::logout())
        : call == u"ping"          ? connection->ping()
                                   : anyFrame(connection->receive());
    // Give the peer every chance to answer; a silent one never does.
    QTest::qWait(50);
    // Guards the case itself: a call that had already finished would prove nothing about close().
    QVERIFY(!waiting.isReady());

    connection->close();
    QVERIFY(settles(waiting));
    // The waiting caller gets the same kind of error for a local close() as for a lost server.
    QCOMPARE(failure(std::move(waiting)), Unreachable);
    QVERIFY(server.waitForDisconnect());
}

void TestWebSocketTransport::droppingTheConnectionFailsAWaitingReceive()
{
    ScriptedServer server;
    auto connection = open(server.url());
    QVERIFY(server.waitForClients(1));

    auto receive = connection->receive();
    // Gives up the case's own reference while the receive is pending. If the waiting task kept the
    // connection open, nothing would end it, as this server is never told to send, and settles()
    // would time out.
    connection.reset();
    QVERIFY(settles(receive));
    QCOMPARE(failure(std::move(receive)), Unreachable);
}

// A core application supplies the event loop that sockets need, without a display. The moc output
// is included below because the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TestWebSocketTransport)
#include "tst_websockettransport.moc"
