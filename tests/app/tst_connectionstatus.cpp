// The connection banner's countdown: whole seconds rounded up, never negative; the
// connection's loss and return told once each, whatever the countdown does meanwhile.

#include "AwaitTask.h"
#include "ChatStateFixture.h"
#include "FakePeer.h"
#include "MemorySessionStore.h"
#include "controllers/ConnectionStatusModel.h"
#include "session/ChatSession.h"
#include "support/PendingEvents.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestConnectionStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondsLeft_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<qint64>("seconds");

        QTest::newRow("4.2 s show 5") << qint64(4200) << qint64(5);
        QTest::newRow("exactly 4 s") << qint64(4000) << qint64(4);
        QTest::newRow("a hair left") << qint64(1) << qint64(1);
        QTest::newRow("due now") << qint64(0) << qint64(0);
        QTest::newRow("late attempt") << qint64(-2500) << qint64(0);
    }
    void secondsLeft()
    {
        QFETCH(qint64, msecs);
        QFETCH(qint64, seconds);
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
        // The gap is rounded up to whole seconds and cut at zero: 4200 ms give 5, 1 ms gives 1,
        // and an attempt 2500 ms overdue gives 0. A fixed now keeps the machine's clock out of the
        // result.
        QCOMPARE(ConnectionStatusModel::secondsLeft(now.addMSecs(msecs), now), seconds);
    }

    // The countdown's ticks come through changed, the news through a signal of its own. One drop
    // and one return must therefore give exactly two newsChanged signals, however often the
    // countdown ticks between them.
    void lossAndReturnAreNewsOnce()
    {
        auto transport = std::make_shared<FakeTransport>();
        FakePeer peer(ChatStateFixture::user(ChatStateFixture::meID));
        // The peer has to be serving the transport before the session signs in, or nobody would
        // answer.
        peer.serve(*transport);
        // Long enough a wait for the countdown to tick a few times.
        ChatSession session(transport, std::make_shared<MemorySessionStore>(), ClientInfo{3, u"1.0"_s, 7, u"test"_s},
                            Backoff(Backoff::Seconds(2.5), Backoff::Seconds(2.5), 0));
        ConnectionStatusModel status;
        status.setSession(&session);
        QSignalSpy news(&status, &ConnectionStatusModel::newsChanged);
        QStringList countdown;
        // The signal can come again with the same text, so each countdown text is kept only once.
        connect(&status, &ConnectionStatusModel::changed, this, [&] {
            if (status.kind() == ConnectionStatusModel::Waiting && !countdown.contains(status.text()))
                countdown.append(status.text());
        });

        // The first connection is no return.
        const QUrl server(u"wss://chat.example/ws"_s);
        QVERIFY(!AwaitTask::failureOf(session.signIn(u"anna@studio.example"_s, u"pw"_s, server)));
        QCOMPARE(session.status().kind(), ConnectionStatus::Kind::Online);
        QVERIFY(news.isEmpty());
        QCOMPARE(status.news(), QString());

        transport->last()->drop();
        QTRY_COMPARE(status.kind(), ConnectionStatusModel::Waiting);
        QCOMPARE(status.news(), u"Connessione persa."_s);
        // The new attempt comes only after a wait of 2.5 s, so the time allowed is set well above
        // that.
        QTRY_COMPARE_WITH_TIMEOUT(status.kind(), ConnectionStatusModel::Online, 6000);
        // Rounded up, a wait of 2.5 s can show 3, 2 and 1; two different texts are enough to prove
        // that it ticked.
        QVERIFY2(countdown.size() >= 2, qPrintable(countdown.join(u" | "_s)));
        QCOMPARE(status.news(), u"Collegato al server."_s);
        QCOMPARE(news.size(), 2);
        // The session's loops end through queued events: let them run before it goes.
        session.stop();
        runPendingEvents();
    }
};

QTEST_GUILESS_MAIN(TestConnectionStatus)

#include "tst_connectionstatus.moc"
