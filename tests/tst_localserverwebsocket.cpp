// The demonstration's staff scenario over a real socket: a test-only WebSocket server
// on 127.0.0.1 puts the demo server behind QWebSocketServer, and a real session talks
// to it through the WebSocket transport.

#include "demo/DemoData.h"
#include "demo/DemoSessionFactory.h"
#include "session/ChatSession.h"
#include "support/PendingEvents.h"
#include "transport/WebSocketTransport.h"
#include "wire/WireCoding.h"

#include <QHostAddress>
#include <QPointer>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each socket is one peer of the demo server; its frames go out as JSON text.
class SocketFrontEnd
{
public:
    explicit SocketFrontEnd(std::shared_ptr<LocalServer> server)
        : m_server(std::move(server))
        , m_socketServer(u"demo"_s, QWebSocketServer::NonSecureMode)
    {
        // Without a port argument listen takes a free one, which url() reads back, so no fixed
        // port has to be available.
        if (!m_socketServer.listen(QHostAddress::LocalHost))
            qFatal("no port to listen on");
        // With m_socketServer as context object the connection ends with it, so the captured this
        // is not used afterwards.
        QObject::connect(&m_socketServer, &QWebSocketServer::newConnection, &m_socketServer, [this] { accept(); });
    }

    QUrl url() const { return QUrl(u"ws://127.0.0.1:%1/ws"_s.arg(m_socketServer.serverPort())); }

private:
    void accept()
    {
        // Drains the pending sockets; nextPendingConnection returns null when none is left.
        while (QWebSocket *socket = m_socketServer.nextPendingConnection()) {
            socket->setParent(&m_socketServer);
            const auto [peer, frames] = m_server->connect();
            // A plain copy for the lambdas, as some older compilers refuse to capture a structured
            // binding.
            const int peerID = peer;
            // The handlers hold the server itself and not this, so they do not depend on the front
            // end's lifetime.
            const std::shared_ptr<LocalServer> server = m_server;
            // Incoming path: text to JSON object to ClientFrame to the demo server, under this
            // socket's peer number. Text that cannot be decoded closes the socket and never
            // reaches the server.
            QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                             [server, peerID, socket](const QString &text) {
                                 try {
                                     server->receive(ClientFrame::fromJson(WireCoding::decodeObject(text.toUtf8())),
                                                     peerID);
                                 } catch (const DecodingError &) {
                                     socket->close(QWebSocketProtocol::CloseCodeBadOperation);
                                 }
                             });
            // Runs whichever side ended the link, and is what makes the server forget the peer.
            // The socket is emitting this very signal, so it may only be deleted later.
            QObject::connect(socket, &QWebSocket::disconnected, socket, [server, peerID, socket] {
                server->disconnect(peerID);
                socket->deleteLater();
            });
            forward(frames, QPointer<QWebSocket>(socket));
        }
    }

    // Outgoing path: sends frames until the queue yields nothing more. Being static with arguments
    // by value, the coroutine needs no front end while suspended.
    static QCoro::Task<> forward(std::shared_ptr<LocalServer::Queue> frames, QPointer<QWebSocket> socket)
    {
        while (const std::optional<ServerFrame> frame = co_await frames->next()) {
            // The socket may have been deleted during the wait above; QPointer then reads as null.
            if (!socket)
                co_return;
            socket->sendTextMessage(QString::fromUtf8(WireCoding::encode(*frame)));
        }
        // The server ended the peer (a logout): the socket goes too.
        if (socket)
            socket->close();
    }

    std::shared_ptr<LocalServer> m_server;
    QWebSocketServer m_socketServer;
};

// Set by signIn and polled by the test; failed has its final value before done turns true.
struct SignedIn {
    bool done = false;
    bool failed = false;
};

// The session is a raw pointer and has to outlive the sign-in.
QCoro::Task<> signIn(ChatSession *session, QUrl url, std::shared_ptr<SignedIn> result)
{
    try {
        // The catch below takes every exception type, so done is set in any case and a failure
        // shows at once instead of after the 10 s limit.
        co_await session->signIn(DemoData::staffEmail(), DemoData::password(), url);
    } catch (...) {
        result->failed = true;
    }
    result->done = true;
}

// Returns an empty id when no title matches.
QString conversationTitled(const ChatSession &session, const QString &title)
{
    for (const Conversation &conversation : session.state().conversations) {
        if (conversation.title == title)
            return conversation.id;
    }
    return {};
}

} // namespace

class TestLocalServerWebSocket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Coroutines left by a case end through queued events.
    void cleanup() { runPendingEvents(); }

    void staffScenarioOverASocket();
};

// The seeded 5 messages grow to 6 with the one sent and to 7 with the simulated answer, each frame
// crossing the socket as JSON.
void TestLocalServerWebSocket::staffScenarioOverASocket()
{
    // Kept at hand so that the test can compare the session's view with the server's own accounts
    // and connection count.
    const std::shared_ptr<LocalServer> server = LocalServer::seeded(demoServerOptions());
    // Declared before the session and therefore destroyed after it, so the session's far end is
    // still there while it shuts down.
    SocketFrontEnd frontEnd(server);
    ChatSession session(std::make_shared<WebSocketTransport>(), nullptr, ClientInfo{3, u"1.0"_s, 7, u"test"_s});

    const auto result = std::make_shared<SignedIn>();
    signIn(&session, frontEnd.url(), result);
    QTRY_VERIFY_WITH_TIMEOUT(result->done, 10000);
    QVERIFY(!result->failed);
    QCOMPARE(session.phase(), SessionPhase::signedIn());
    QCOMPARE(session.state().conversations.size(), 6);
    QCOMPARE(server->connectionCount(), 1);

    const QString a = conversationTitled(session, u"Edilizia Rinaldi S.r.l."_s);
    // The account that signs in as client in the demonstration is the one that answers here.
    const QString paolo = server->account(DemoData::clientEmail())->user.id;
    session.ensureHistory(a);
    QTRY_COMPARE(session.state().messages.value(a).size(), 5);
    session.sendMessage(u"Ci vediamo giovedì."_s, a);
    QTRY_VERIFY(session.state().outbox.isEmpty());
    QCOMPARE(session.state().messages.value(a).last().seq, 6);
    QTRY_COMPARE_WITH_TIMEOUT(session.state().conversations.value(a).delivered.value(paolo), 6, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(session.state().messages.value(a).size() == 7, 10000);
    QCOMPARE(session.state().messages.value(a).last().authorID, paolo);
    QCOMPARE(session.state().messages.value(a).last().text, LocalServer::clientReplies().at(0));
    // The answer's author has read his own message, hence 7 and not 6.
    QCOMPARE(session.state().conversations.value(a).reads.value(paolo), 7);

    // The server learns of the end only through the socket's disconnected signal, so the count is
    // polled.
    session.stop();
    QTRY_COMPARE(server->connectionCount(), 0);
}

QTEST_GUILESS_MAIN(TestLocalServerWebSocket)
#include "tst_localserverwebsocket.moc"
