/*
 * Listens on a loopback port and plays the server for a real WebSocket client. In scripted mode Qt
 * handles the protocol, and each text message is recorded, decoded and passed to the responder. In
 * the other modes a plain TCP server accepts, and the test decides which bytes go out. Clients are
 * kept in order of arrival and never removed, so an index stays valid after a disconnect, and a
 * negative one means the latest. The waiting methods run the event loop, on which the sockets'
 * signals depend.
 */
#include "ScriptedServer.h"

#include "wire/DecodingError.h"
#include "wire/WireCoding.h"

#include <QCryptographicHash>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Upper limit for each waiting method, which returns false when it runs out.
constexpr int WaitMilliseconds = 5000;

// RFC 6455, section 4.2.2: the accept value answers the client's key.
QByteArray handshakeReply(const QByteArray &request)
{
    QByteArray key;
    for (const QByteArray &line : request.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Header names are case-insensitive. Splitting at '\n' leaves a '\r' on each line, and
        // trimming removes it; left in the key, it would change the hash.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "sec-websocket-key")
            key = line.mid(colon + 1).trimmed();
    }
    // The hash covers the key's text as sent, not the bytes it encodes, and the binary digest is
    // what gets base64-encoded.
    const QByteArray accept =
        QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: "
        + accept + "\r\n\r\n";
}

} // namespace

ScriptedServer::ScriptedServer(Mode mode)
    : m_mode(mode)
    , m_server(u"ScriptedServer"_s, QWebSocketServer::NonSecureMode)
{
    if (m_mode == Mode::Scripted) {
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *socket = m_server.nextPendingConnection())
                accept(socket);
        });
        // Port 0 lets the system choose a free one, so tests running side by side do not collide;
        // url() reads it back.
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("ScriptedServer: cannot listen on 127.0.0.1");
    } else {
        connect(&m_rawServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_rawServer.nextPendingConnection())
                acceptRaw(socket);
        });
        if (!m_rawServer.listen(QHostAddress::LocalHost, 0))
            qFatal("ScriptedServer: cannot listen on 127.0.0.1");
    }
}

ScriptedServer::~ScriptedServer()
{
    // Done while m_clients still exists, because the disconnected handlers write to it. The
    // sockets are children of this object and are deleted only after its members are gone.
    for (Client &each : m_clients) {
        if (each.webSocket)
            each.webSocket->abort();
        if (each.raw)
            each.raw->abort();
    }
}

QUrl ScriptedServer::url() const
{
    const quint16 port = m_mode == Mode::Scripted ? m_server.serverPort() : m_rawServer.serverPort();
    return QUrl(u"ws://127.0.0.1:%1/ws"_s.arg(port));
}

QUrl ScriptedServer::refusingUrl()
{
    // A port just given up by a listener is free, and nothing else on this machine
    // picks it in the moment before the test connects.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(u"ws://127.0.0.1:%1/ws"_s.arg(port));
}

void ScriptedServer::setResponder(Responder responder)
{
    m_responder = std::move(responder);
}

// Counts every client accepted so far, including those that have disconnected.
int ScriptedServer::clientCount() const
{
    return int(m_clients.size());
}

bool ScriptedServer::waitForClients(int count)
{
    // The count is a total since the start, not since this call: with two clients already
    // accepted, waiting for 2 returns at once.
    return QTest::qWaitFor([&] { return m_clients.size() >= count; }, WaitMilliseconds);
}

bool ScriptedServer::waitForFrames(int count)
{
    // Only messages that could be decoded count here; others appear in texts() alone.
    return QTest::qWaitFor([&] { return m_frames.size() >= count; }, WaitMilliseconds);
}

bool ScriptedServer::waitForDisconnect(int index)
{
    // A negative index is resolved again at each check, so a client that connects meanwhile
    // becomes the one watched.
    return QTest::qWaitFor([&] { return !client(index).connected; }, WaitMilliseconds);
}

QStringList ScriptedServer::texts() const
{
    return m_texts;
}

QList<ClientFrame> ScriptedServer::frames() const
{
    return m_frames;
}

void ScriptedServer::send(const ServerFrame &frame, int index)
{
    sendText(QString::fromUtf8(WireCoding::encode(frame)), index);
}

void ScriptedServer::sendText(const QString &text, int index)
{
    // Null in the raw modes, where this does nothing.
    if (QWebSocket *socket = client(index).webSocket)
        socket->sendTextMessage(text);
}

void ScriptedServer::sendBinary(const QByteArray &bytes, int index)
{
    if (QWebSocket *socket = client(index).webSocket)
        socket->sendBinaryMessage(bytes);
}

void ScriptedServer::sendRaw(const QByteArray &bytes, int index)
{
    // The counterpart for raw modes: in scripted mode there is no raw socket and nothing is
    // written.
    if (QTcpSocket *socket = client(index).raw)
        socket->write(bytes);
}

void ScriptedServer::closeClient(QWebSocketProtocol::CloseCode code, int index)
{
    Client &closing = client(index);
    // Our own close is not the client's close code.
    closing.closeCode.reset();
    if (closing.webSocket) {
        QWebSocket *socket = closing.webSocket;
        // Has to come before close(), which emits aboutToClose and would record our own code. The
        // disconnected signal stays connected, so waitForDisconnect() still works.
        disconnect(socket, &QWebSocket::aboutToClose, this, nullptr);
        socket->close(code);
    }
}

// Drops the connection without a closing handshake, so the client sees it lost instead of closed.
void ScriptedServer::abortClient(int index)
{
    Client &dropped = client(index);
    if (dropped.webSocket)
        dropped.webSocket->abort();
    if (dropped.raw)
        dropped.raw->abort();
}

// Empty until a close has been recorded, and emptied again by closeClient().
std::optional<int> ScriptedServer::closeCode(int index) const
{
    return client(index).closeCode;
}

void ScriptedServer::stopListening()
{
    // Clients already accepted stay connected. Read url() before this, since a server that no
    // longer listens reports port 0.
    m_server.close();
    m_rawServer.close();
}

void ScriptedServer::accept(QWebSocket *socket)
{
    socket->setParent(this);
    // The handlers capture the index, not a reference, because appending a later client may move
    // the list's elements.
    const int index = int(m_clients.size());
    m_clients.append(Client{socket, nullptr, {}, true, std::nullopt});

    connect(socket, &QWebSocket::textMessageReceived, this, [this, index](const QString &text) {
        // Kept before decoding, so malformed messages can be examined too; texts and frames may
        // therefore differ in length.
        m_texts.append(text);
        try {
            m_frames.append(WireCoding::decode<ClientFrame>(text.toUtf8()));
        } catch (const DecodingError &) {
            return;
        }
        if (m_responder)
            m_responder(m_frames.last(), index);
    });
    // Qt announces the close it answers; a dropped connection has none.
    connect(socket, &QWebSocket::aboutToClose, this, [this, index] {
        m_clients[index].closeCode = int(m_clients[index].webSocket->closeCode());
    });
    connect(socket, &QWebSocket::disconnected, this, [this, index] { m_clients[index].connected = false; });
}

void ScriptedServer::acceptRaw(QTcpSocket *socket)
{
    socket->setParent(this);
    const int index = int(m_clients.size());
    m_clients.append(Client{nullptr, socket, {}, true, std::nullopt});

    connect(socket, &QTcpSocket::readyRead, this, [this, index] {
        Client &silent = m_clients[index];
        const QByteArray bytes = silent.raw->readAll();
        // The request may arrive in several pieces, so they are gathered up to the blank line that
        // ends it. The reply goes out once; bytes after that are read and dropped, as is
        // everything in the other raw modes.
        if (m_mode != Mode::SilentAfterHandshake || silent.handshake.contains("\r\n\r\n"))
            return;
        silent.handshake += bytes;
        if (silent.handshake.contains("\r\n\r\n"))
            silent.raw->write(handshakeReply(silent.handshake));
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, index] { m_clients[index].connected = false; });
}

// With three clients, -1 gives the one at index 2. The reference is for immediate use: it may
// dangle once another client is appended.
ScriptedServer::Client &ScriptedServer::client(int index)
{
    if (m_clients.isEmpty())
        qFatal("ScriptedServer: no client has connected");
    return m_clients[index < 0 ? m_clients.size() - 1 : index];
}

const ScriptedServer::Client &ScriptedServer::client(int index) const
{
    if (m_clients.isEmpty())
        qFatal("ScriptedServer: no client has connected");
    return m_clients[index < 0 ? m_clients.size() - 1 : index];
}
