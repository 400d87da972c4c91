/*
 * Exercises a queue that hands frames to a coroutine waiting on next(), or buffers them while
 * nobody waits. The helper coroutines run at once up to the first wait on an empty queue, then go
 * on through the event loop of their own thread, noting what they get in a Consumer that the test
 * owns. A test therefore pushes or finishes first, then runs the loop with QCoro::waitFor before
 * looking at the results. After finish(), buffered frames still come out, followed by nothing for
 * each further request.
 */
#include "support/FrameQueue.h"

#include <QCoroTask>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using Queue = FrameQueue<int>;

namespace {

// Written by a coroutine through a plain pointer, so it has to outlive the task. The test reads it
// once the task is done.
struct Consumer {
    std::vector<std::optional<int>> received;
    // Thread of the latest resumption, or null as long as the coroutine has recorded nothing.
    QThread *resumedOn = nullptr;
};

// Takes `count` results from the queue, recording each as it is resumed.
QCoro::Task<> consume(std::shared_ptr<Queue> queue, Consumer *consumer, int count)
{
    for (int i = 0; i < count; ++i) {
        // The queue is passed as a shared_ptr by value, so the coroutine's own copy keeps it alive
        // across the wait.
        std::optional<int> frame = co_await queue->next();
        consumer->resumedOn = QThread::currentThread();
        consumer->received.push_back(frame);
    }
}

// Takes frames until the queue answers nothing.
QCoro::Task<> drain(std::shared_ptr<Queue> queue, Consumer *consumer)
{
    // The condition tests whether there is a frame, not its value, so a frame of 0 does not end
    // the loop.
    while (std::optional<int> frame = co_await queue->next()) {
        consumer->resumedOn = QThread::currentThread();
        consumer->received.push_back(frame);
    }
}

// Gives the list its element type, so that numbers and std::nullopt can stand side by side in a
// comparison.
std::vector<std::optional<int>> frames(std::initializer_list<std::optional<int>> list)
{
    return list;
}

} // namespace

class TestFrameQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bufferedFramesComeOutInPushOrder();
    void waiterIsResumedThroughTheEventLoop();
    void finishResumesTheWaiterWithNothing();
    void bufferedFramesOutliveFinish();
    void pushAfterFinishIsDropped();
    void pollNeverWaits();
    void destroyedQueueLetsItsWaiterGo();
    void producerOnAnotherThread();
    void consumerIsResumedOnItsOwnThread();
    void secondConsumerDisplacesTheFirst();
};

void TestFrameQueue::bufferedFramesComeOutInPushOrder()
{
    auto queue = std::make_shared<Queue>();
    queue->push(1);
    queue->push(2);
    queue->push(3);
    Consumer consumer;
    QCoro::waitFor(consume(queue, &consumer, 3));
    QCOMPARE(consumer.received, frames({1, 2, 3}));
    QVERIFY(!queue->poll());
}

void TestFrameQueue::waiterIsResumedThroughTheEventLoop()
{
    auto queue = std::make_shared<Queue>();
    Consumer consumer;
    // Runs as far as the empty queue and is suspended there, so the push below finds a waiter.
    QCoro::Task<> task = consume(queue, &consumer, 2);
    QVERIFY(!task.isReady());

    queue->push(7);
    // Handed to the waiter, not buffered, and not run inside push.
    QVERIFY(consumer.received.empty());
    QVERIFY(!queue->poll());
    queue->push(8); // no waiter until the consumer has run: buffered

    QCoro::waitFor(task);
    QCOMPARE(consumer.received, frames({7, 8}));
}

void TestFrameQueue::finishResumesTheWaiterWithNothing()
{
    auto queue = std::make_shared<Queue>();
    Consumer consumer;
    QCoro::Task<> task = consume(queue, &consumer, 1);
    // Like a push, finish only schedules the waiter: nothing has been received until the event
    // loop runs.
    queue->finish();
    QVERIFY(consumer.received.empty());
    QCoro::waitFor(task);
    QCOMPARE(consumer.received, frames({std::nullopt}));
}

void TestFrameQueue::bufferedFramesOutliveFinish()
{
    auto queue = std::make_shared<Queue>();
    queue->push(1);
    queue->push(2);
    queue->finish();
    // Finishing twice is allowed and changes nothing.
    queue->finish();
    QVERIFY(queue->isFinished());
    Consumer consumer;
    // Asks for two more than were pushed: 1 and 2 come out, then both further requests are
    // answered with nothing instead of waiting for ever.
    QCoro::waitFor(consume(queue, &consumer, 4));
    QCOMPARE(consumer.received, frames({1, 2, std::nullopt, std::nullopt}));
}

void TestFrameQueue::pushAfterFinishIsDropped()
{
    auto queue = std::make_shared<Queue>();
    QVERIFY(!queue->isFinished());
    queue->finish();
    queue->push(5);
    QVERIFY(queue->isFinished());
    QVERIFY(!queue->poll());
    // The dropped 5 must not appear here either, and the request returns although nobody will push
    // again.
    QCOMPARE(QCoro::waitFor(queue->next()), std::nullopt);
}

void TestFrameQueue::pollNeverWaits()
{
    Queue queue;
    QCOMPARE(queue.poll(), std::nullopt);
    queue.push(1);
    queue.push(2);
    QCOMPARE(queue.poll(), 1);
    // Falls between the two frames on purpose: the 2 already buffered can still be polled.
    queue.finish();
    QCOMPARE(queue.poll(), 2);
    QCOMPARE(queue.poll(), std::nullopt);
}

void TestFrameQueue::destroyedQueueLetsItsWaiterGo()
{
    // Consumers that do not keep the queue alive themselves.
    const auto consumeOnce = [](Queue *queue, Consumer *consumer) -> QCoro::Task<> {
        // Takes a plain pointer and does not touch the queue after the wait, since by then it may
        // be gone.
        consumer->received.push_back(co_await queue->next());
    };

    auto waited = std::make_unique<Queue>();
    Consumer abandoned;
    QCoro::Task<> first = consumeOnce(waited.get(), &abandoned);
    // Destroying the queue counts as an end for its waiter, which would otherwise stay suspended
    // and keep waitFor from returning.
    waited.reset();
    QCoro::waitFor(first);
    QCOMPARE(abandoned.received, frames({std::nullopt}));

    // Gone while the resumption is already on its way.
    auto pushed = std::make_unique<Queue>();
    Consumer served;
    QCoro::Task<> second = consumeOnce(pushed.get(), &served);
    pushed->push(3);
    // The 3 was already handed to the waiter, so it must arrive even without the queue.
    pushed.reset();
    QCoro::waitFor(second);
    QCOMPARE(served.received, frames({3}));
}

void TestFrameQueue::producerOnAnotherThread()
{
    constexpr int count = 20000;
    auto queue = std::make_shared<Queue>();
    Consumer consumer;
    QCoro::Task<> task = drain(queue, &consumer);
    // The thread holds its own share of the queue and pushes while waitFor runs this thread's
    // event loop.
    std::unique_ptr<QThread> producer(QThread::create([queue] {
        for (int i = 0; i < count; ++i)
            queue->push(i);
        queue->finish();
    }));
    producer->start();
    QCoro::waitFor(task);
    producer->wait();

    QCOMPARE(consumer.received.size(), size_t(count));
    // Together with the size, this shows that none of the 20000 frames was lost, repeated or
    // moved: place i holds i.
    for (int i = 0; i < count; ++i)
        QCOMPARE(consumer.received[i], i);
    QVERIFY(!consumer.resumedOn || consumer.resumedOn == QThread::currentThread());
}

void TestFrameQueue::consumerIsResumedOnItsOwnThread()
{
    auto queue = std::make_shared<Queue>();
    Consumer consumer;
    QSemaphore done;
    QThread worker;
    QObject context;
    // An object's thread decides where invokeMethod runs the function, so the consumer starts, and
    // must be resumed, on the worker.
    context.moveToThread(&worker);
    worker.start();
    // Blocking, so the consumer already waits on the empty queue when the pushes begin.
    QMetaObject::invokeMethod(
        &context,
        [&] {
            // Everything is passed as parameters, which live in the coroutine. Captures would live
            // in the lambda object, which is gone after the first suspension.
            [](std::shared_ptr<Queue> queue, Consumer *consumer, QSemaphore *done) -> QCoro::Task<> {
                co_await drain(std::move(queue), consumer);
                done->release();
            }(queue, &consumer, &done);
        },
        Qt::BlockingQueuedConnection);
    for (int i = 0; i < 100; ++i)
        queue->push(i);
    queue->finish();
    // Blocks this thread without running its event loop, so the consumer can only have been
    // resumed by the worker's loop.
    done.acquire();
    worker.quit();
    worker.wait();

    QCOMPARE(consumer.received.size(), size_t(100));
    QCOMPARE(consumer.received.back(), 99);
    QCOMPARE(consumer.resumedOn, &worker);
}

void TestFrameQueue::secondConsumerDisplacesTheFirst()
{
#ifndef QT_NO_DEBUG
    QSKIP("a second consumer is asserted against in debug builds");
#endif
    // A programming error; outside debug builds the older waiter gets nothing.
    auto queue = std::make_shared<Queue>();
    Consumer first;
    Consumer second;
    // Waits first, and is let go with nothing once the newer one asks. The 4 then goes to the
    // newer one.
    QCoro::Task<> older = consume(queue, &first, 1);
    QCoro::Task<> newer = consume(queue, &second, 1);
    queue->push(4);
    QCoro::waitFor(older);
    QCoro::waitFor(newer);
    QCOMPARE(first.received, frames({std::nullopt}));
    QCOMPARE(second.received, frames({4}));
}

QTEST_GUILESS_MAIN(TestFrameQueue)
#include "tst_framequeue.moc"
