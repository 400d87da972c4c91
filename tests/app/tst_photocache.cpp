// Photos fetched from the chat server: one that could not be fetched is asked for
// again, on a later request once a pause has passed and at once after a reconnection;
// one that cannot be decoded is given up. Against a small web server on 127.0.0.1.

#include "theme/PhotoCache.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray png(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers each GET with the next of its answers (the last one over and over): a status
// line and a body.
class PhotoServer : public QObject
{
public:
    struct Answer {
        QByteArray status;
        QByteArray body;
    };

    explicit PhotoServer(QList<Answer> answers)
        : m_answers(std::move(answers))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_received += socket->readAll();
                    if (!m_received.contains("\r\n\r\n"))
                        return;
                    m_received.clear();
                    const Answer answer = m_answers.at(std::min<qsizetype>(requests, m_answers.size() - 1));
                    ++requests;
                    socket->write("HTTP/1.1 " + answer.status + "\r\nContent-Type: image/png\r\nContent-Length: "
                                  + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n"
                                  + answer.body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // The chat server's address, against which photo paths are fetched over http.
    QUrl origin() const { return QUrl(u"ws://127.0.0.1:%1/ws"_s.arg(m_server.serverPort())); }

    int requests = 0;

private:
    QTcpServer m_server;
    QList<Answer> m_answers;
    QByteArray m_received;
};

const PhotoServer::Answer unavailable{"503 Service Unavailable", {}};
const PhotoServer::Answer photo{"200 OK", png(40)};
const PhotoServer::Answer notAPhoto{"200 OK", "<html>non è una foto</html>"};

const QString photoPath = u"/avatars/u1.png"_s;

} // namespace

class TestPhotoCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void retriedAfterReconnection();
    void retriedByALaterRequest();
    void undecodableIsGivenUp();
};

void TestPhotoCache::retriedAfterReconnection()
{
    PhotoServer server({unavailable, photo});
    PhotoCache cache;
    QSignalSpy loaded(&cache, &PhotoCache::loaded);
    QVERIFY(cache.image(photoPath, server.origin()).isNull());
    QVERIFY(loaded.wait());
    QCOMPARE(server.requests, 1);

    // Asked again at once, as every avatar of the person does: no second request yet.
    QVERIFY(cache.image(photoPath, server.origin()).isNull());
    QVERIFY(!loaded.wait(200));
    QCOMPARE(server.requests, 1);

    // The chat is connected again: the avatars hear of it and ask once more.
    const QString key = PhotoCache::key(photoPath, server.origin());
    cache.retryUnreachable();
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(loaded.last().first().toString(), key);
    QVERIFY(cache.image(photoPath, server.origin()).isNull());
    QTRY_COMPARE(loaded.size(), 3);
    QCOMPARE(server.requests, 2);
    QCOMPARE(cache.image(photoPath, server.origin()).size(), QSize(40, 40));
}

void TestPhotoCache::retriedByALaterRequest()
{
    PhotoServer server({unavailable, photo});
    PhotoCache cache(std::chrono::milliseconds(300));
    QSignalSpy loaded(&cache, &PhotoCache::loaded);
    QVERIFY(cache.image(photoPath, server.origin()).isNull());
    QVERIFY(loaded.wait());

    QVERIFY(QTest::qWaitFor([&] { return !cache.image(photoPath, server.origin()).isNull(); }));
    QCOMPARE(server.requests, 2);
}

void TestPhotoCache::undecodableIsGivenUp()
{
    PhotoServer server({notAPhoto, photo});
    PhotoCache cache(std::chrono::milliseconds(0));
    QSignalSpy loaded(&cache, &PhotoCache::loaded);
    QVERIFY(cache.image(photoPath, server.origin()).isNull());
    QVERIFY(loaded.wait());

    // Neither a later request nor a reconnection fetches it again.
    cache.retryUnreachable();
    QVERIFY(cache.image(photoPath, server.origin()).isNull());
    QVERIFY(!loaded.wait(300));
    QCOMPARE(server.requests, 1);
}

QTEST_GUILESS_MAIN(TestPhotoCache)
#include "tst_photocache.moc"
