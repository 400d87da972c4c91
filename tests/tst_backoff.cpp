/*
 * Pins the reconnect delay calculation and two small thread helpers, a flag that stays set and a
 * guard that runs one action once. The delay tests are table driven: a _data method fills rows and
 * the method of the same name runs once per row. Without jitter a delay can be compared with one
 * expected number; with jitter the tests sample many delays and check their bounds. The helper
 * tests build their own objects, and one of them needs a second thread to show that callers are
 * not blocked.
 */
#include "support/Backoff.h"
#include "support/Flag.h"
#include "support/Once.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

class TestBackoff : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exactWithoutJitter_data();
    void exactWithoutJitter();
    void jitterSpreadsAroundTheCappedDelay_data();
    void jitterSpreadsAroundTheCappedDelay();
    void jitterIsClampedAtConstruction_data();
    void jitterIsClampedAtConstruction();
    void defaultsAreTheSessionsValues();

    void flagStaysSet();
    void onceRunsOnlyTheFirstAction();
    void onceActionMayCallRunAgain();
    void laterCallersDoNotWaitForTheRunningAction();
    void throwingOnceActionIsNotRetried();
};

void TestBackoff::exactWithoutJitter_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<qint64>("attempt");
    QTest::addColumn<double>("seconds");

    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    // The delay is base * 2^(attempt - 1), cut to the maximum: attempt 5 gives 1 * 2^4 = 16,
    // attempt 6 would give 32 and is cut to 30.
    QTest::newRow("attempt 1") << 1.0 << 30.0 << qint64(1) << 1.0;
    QTest::newRow("attempt 2") << 1.0 << 30.0 << qint64(2) << 2.0;
    QTest::newRow("attempt 5") << 1.0 << 30.0 << qint64(5) << 16.0;
    QTest::newRow("attempt 6 capped") << 1.0 << 30.0 << qint64(6) << 30.0;
    // Attempts below 1 count as attempt 1, down to the lowest qint64, where computing attempt - 1
    // would overflow.
    QTest::newRow("attempt 0") << 1.0 << 30.0 << qint64(0) << 1.0;
    QTest::newRow("negative attempt") << 1.0 << 30.0 << qint64(-3) << 1.0;
    QTest::newRow("lowest attempt") << 1.0 << 30.0 << lowest << 1.0;
    // The cap holds for the first attempt too: a base of 5 with a maximum of 2 gives 2.
    QTest::newRow("attempt 0, base above maximum") << 5.0 << 2.0 << qint64(0) << 2.0;
    QTest::newRow("fractional base") << 0.25 << 30.0 << qint64(3) << 1.0;
    // Uncapped, so the limit on the exponent shows: 2^30 from attempt 31 on.
    QTest::newRow("attempt 31") << 1.0 << 1e12 << qint64(31) << std::ldexp(1.0, 30);
    // Without the limit this row would give 2^39, about 5.5e11, which is still under the maximum
    // of 1e12, so the cap cannot hide a missing limit.
    QTest::newRow("attempt 40") << 1.0 << 1e12 << qint64(40) << std::ldexp(1.0, 30);
    QTest::newRow("highest attempt") << 1.0 << 1e12 << highest << std::ldexp(1.0, 30);
    // A base that is negative or not a number ends as a delay of 0, so a caller does not get a
    // wait it cannot use.
    QTest::newRow("negative base gives 0") << -1.0 << 30.0 << qint64(1) << 0.0;
    QTest::newRow("not a number gives 0") << std::nan("") << 30.0 << qint64(1) << 0.0;
}

void TestBackoff::exactWithoutJitter()
{
    QFETCH(double, base);
    QFETCH(double, maximum);
    QFETCH(qint64, attempt);
    QFETCH(double, seconds);
    const Backoff backoff(Backoff::Seconds(base), Backoff::Seconds(maximum), 0.0);
    // QCOMPARE allows doubles a tiny relative error, but a comparison with 0 passes for exactly 0.
    QCOMPARE(backoff.delay(attempt).count(), seconds);
}

void TestBackoff::jitterSpreadsAroundTheCappedDelay_data()
{
    QTest::addColumn<qint64>("attempt");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");

    // The default jitter of 0.2 spreads the delay by 20 percent either way: attempt 3 is 4 s, so
    // 3.2 to 4.8.
    QTest::newRow("attempt 1") << qint64(1) << 0.8 << 1.2;
    QTest::newRow("attempt 3") << qint64(3) << 3.2 << 4.8;
    // The spread comes after the cap, so it can exceed the maximum.
    QTest::newRow("attempt 10") << qint64(10) << 24.0 << 36.0;
}

void TestBackoff::jitterSpreadsAroundTheCappedDelay()
{
    QFETCH(qint64, attempt);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    const Backoff backoff;
    const double middle = (lowest + highest) / 2;
    bool below = false;
    bool above = false;
    for (int i = 0; i < 1000; ++i) {
        const double seconds = backoff.delay(attempt).count();
        QVERIFY2(seconds >= lowest && seconds <= highest, qPrintable(QString::number(seconds)));
        below |= seconds < middle;
        above |= seconds > middle;
    }
    // The range check alone would pass with no jitter or a one-sided one, so 1000 draws must land
    // on both sides of the middle.
    QVERIFY(below && above);
}

void TestBackoff::jitterIsClampedAtConstruction_data()
{
    QTest::addColumn<double>("jitter");
    QTest::addColumn<double>("clamped");

    QTest::newRow("inside") << 0.5 << 0.5;
    QTest::newRow("above 1") << 3.0 << 1.0;
    QTest::newRow("below 0") << -0.5 << 0.0;
    // Every ordered comparison with NaN is false, so a clamp made of plain comparisons could let
    // it through; it has to end as 0.
    QTest::newRow("not a number") << std::nan("") << 0.0;
}

void TestBackoff::jitterIsClampedAtConstruction()
{
    QFETCH(double, jitter);
    QFETCH(double, clamped);
    const Backoff backoff(1s, 30s, jitter);
    QCOMPARE(backoff.jitter, clamped);
    for (int i = 0; i < 200; ++i) {
        const double seconds = backoff.delay(1).count();
        // At the largest jitter, 1, a delay of 1 s spreads over 0 to 2 s and so cannot become
        // negative.
        QVERIFY(seconds >= 1.0 - clamped && seconds <= 1.0 + clamped);
    }
}

void TestBackoff::defaultsAreTheSessionsValues()
{
    const Backoff backoff;
    QCOMPARE(backoff.base.count(), 1.0);
    QCOMPARE(backoff.maximum.count(), 30.0);
    QCOMPARE(backoff.jitter, 0.2);
    QVERIFY(backoff == Backoff(1s, 30s, 0.2));
    // Equality takes the jitter into account, not just the two durations.
    QVERIFY(!(backoff == Backoff(1s, 30s, 0.3)));
}

void TestBackoff::flagStaysSet()
{
    Flag flag;
    QVERIFY(!flag.isSet());
    flag.set();
    flag.set();
    QVERIFY(flag.isSet());
}

void TestBackoff::onceRunsOnlyTheFirstAction()
{
    Once once;
    int first = 0;
    int second = 0;
    once.run([&] { ++first; });
    once.run([&] { ++second; });
    once.run([&] { ++second; });
    QCOMPARE(first, 1);
    QCOMPARE(second, 0);
}

void TestBackoff::onceActionMayCallRunAgain()
{
    // The action runs outside the lock; a nested call returns at once instead of deadlocking.
    Once once;
    int runs = 0;
    once.run([&] {
        ++runs;
        once.run([&] { ++runs; });
    });
    QCOMPARE(runs, 1);
}

void TestBackoff::laterCallersDoNotWaitForTheRunningAction()
{
    // The two semaphores fix the order: the worker is inside its action before the main thread
    // calls run(), and the main thread releases it after that call has returned.
    Once once;
    QSemaphore started;
    QSemaphore release;
    bool released = false;
    bool laterRan = false;
    std::unique_ptr<QThread> first(QThread::create([&] {
        once.run([&] {
            started.release();
            // Only a caller that returns without waiting lets the main thread release us.
            released = release.tryAcquire(1, 60000);
        });
    }));
    first->start();
    started.acquire();
    once.run([&] { laterRan = true; });
    // Had run() waited for the action, this release would come after the worker's 60 s limit,
    // leaving released false: the test fails instead of hanging.
    release.release();
    // The join has to come before the checks, because the worker writes released.
    first->wait();
    QVERIFY(released);
    QVERIFY(!laterRan);
}

void TestBackoff::throwingOnceActionIsNotRetried()
{
    Once once;
    int runs = 0;
    // The exception reaches the caller and the guard still counts as used, unlike std::call_once,
    // which would let the next caller try again.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, once.run([&] {
        ++runs;
        throw std::runtime_error("failed");
    }));
    once.run([&] { ++runs; });
    QCOMPARE(runs, 1);
}

QTEST_GUILESS_MAIN(TestBackoff)
#include "tst_backoff.moc"
