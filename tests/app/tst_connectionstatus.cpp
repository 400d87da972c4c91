// The connection banner's countdown: whole seconds rounded up, never negative.

#include "controllers/ConnectionStatusModel.h"
#include "session/ChatSession.h"

#include <QTest>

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
        QCOMPARE(ConnectionStatusModel::secondsLeft(now.addMSecs(msecs), now), seconds);
    }
};

QTEST_GUILESS_MAIN(TestConnectionStatus)

#include "tst_connectionstatus.moc"
