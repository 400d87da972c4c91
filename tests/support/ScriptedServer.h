#pragma once

#include "wire/ClientFrame.h"
#include "wire/ServerFrame.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>
#include <optional>

// A WebSocket peer on 127.0.0.1 for tests, driven by the test on its own thread.
// It records what clients send and sends, replies or closes when told to.
//
// Qt's WebSocket answers every ping by itself, so a Scripted server always pongs;
// a server that must stay silent (no pong, no reply, no close) is one of the two
// Silent modes, which speak raw TCP and read and drop whatever arrives.
class ScriptedServer : public QObject
{
public:
    enum class Mode {
        Scripted,
        // Completes the opening handshake, then never answers anything.
        SilentAfterHandshake,
        // Accepts the TCP connection and never answers the handshake.
        SilentBeforeHandshake,
    };

    // A client's index is its place in the order of connection; -1 means the latest.
    using Responder = std::function<void(const ClientFrame &frame, int client)>;

    explicit ScriptedServer(Mode mode = Mode::Scripted);
    ~ScriptedServer() override;

    // ws://127.0.0.1:<port>/ws
    QUrl url() const;
    // A ws address on 127.0.0.1 where nothing listens: connecting is refused.
    static QUrl refusingUrl();

    // Called for each frame a client sends, after it is recorded; may reply with send().
    void setResponder(Responder responder);

    int clientCount() const;
    // Each waits on the event loop up to five seconds; false when that ran out.
    bool waitForClients(int count);
    bool waitForFrames(int count);
    bool waitForDisconnect(int client = -1);

    // Every text message the clients sent, in order of arrival, and those of them that
    // decoded as frames.
    QStringList texts() const;
    QList<ClientFrame> frames() const;

    void send(const ServerFrame &frame, int client = -1);
    void sendText(const QString &text, int client = -1);
    void sendBinary(const QByteArray &bytes, int client = -1);
    // Closing handshake with this code.
    void closeClient(QWebSocketProtocol::CloseCode code, int client = -1);
    // Writes the bytes as they are to a client of a Silent mode, e.g. a hand-made frame.
    void sendRaw(const QByteArray &bytes, int client = -1);
    // Drops the TCP connection with no closing handshake, in any mode.
    void abortClient(int client = -1);
    // The code of the client's close frame, once it has closed with one.
    std::optional<int> closeCode(int client = -1) const;
    // Stops accepting; connected clients stay.
    void stopListening();

private:
    struct Client {
        QPointer<QWebSocket> webSocket;
        QPointer<QTcpSocket> raw;
        QByteArray handshake;
        bool connected = true;
        std::optional<int> closeCode;
    };

    void accept(QWebSocket *socket);
    void acceptRaw(QTcpSocket *socket);
    Client &client(int index);
    const Client &client(int index) const;

    Mode m_mode;
    QWebSocketServer m_server;
    QTcpServer m_rawServer;
    QList<Client> m_clients;
    QStringList m_texts;
    QList<ClientFrame> m_frames;
    Responder m_responder;
};
