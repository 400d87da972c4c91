#pragma once

#include <QMetaObject>
#include <QObject>
#include <QtGlobal>

#include <coroutine>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

// Carries frames from any number of producers to one consumer task:
//
//     while (std::optional<Frame> frame = co_await queue->next()) ...
//
// A consumer suspended in next() is resumed through the event loop of its own thread,
// never inside push() or finish(), so a producer never runs consumer code. The resumed
// consumer touches only its own coroutine frame, so the queue may be gone by then.
template<typename Frame>
class FrameQueue
{
public:
    class NextAwaiter;

    FrameQueue() = default;
    FrameQueue(const FrameQueue &) = delete;
    FrameQueue &operator=(const FrameQueue &) = delete;
    // A consumer still waiting is let go with nothing rather than left hanging.
    ~FrameQueue() { finish(); }

    // Dropped without effect once the queue is finished.
    void push(Frame frame)
    {
        Waiter waiter;
        {
            std::lock_guard lock(m_mutex);
            if (m_finished)
                return;
            if (!m_waiter) {
                m_buffer.push_back(std::move(frame));
                return;
            }
            waiter = *std::exchange(m_waiter, std::nullopt);
        }
        waiter.resume(std::move(frame));
    }

    // The next frame, suspending while none is buffered; nothing once the queue is
    // finished and empty. One consumer at a time.
    [[nodiscard]] NextAwaiter next() { return NextAwaiter(*this); }

    // The next buffered frame without waiting, finished or not.
    std::optional<Frame> poll()
    {
        std::lock_guard lock(m_mutex);
        return takeBuffered();
    }

    // Frames already buffered can still be taken; finishing again changes nothing.
    void finish()
    {
        std::optional<Waiter> waiter;
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
            waiter = std::exchange(m_waiter, std::nullopt);
        }
        if (waiter)
            waiter->resume(std::nullopt);
    }

    bool isFinished() const
    {
        std::lock_guard lock(m_mutex);
        return m_finished;
    }

    class NextAwaiter
    {
    public:
        explicit NextAwaiter(FrameQueue &queue)
            : m_queue(&queue)
        {
        }

        bool await_ready()
        {
            std::lock_guard lock(m_queue->m_mutex);
            return m_queue->takeReady(m_result);
        }

        bool await_suspend(std::coroutine_handle<> handle)
        {
            // Made here, so it lives in the consumer's thread and the resumption runs there.
            auto *context = new QObject;
            std::optional<Waiter> displaced;
            {
                std::lock_guard lock(m_queue->m_mutex);
                if (m_queue->takeReady(m_result)) {
                    delete context;
                    return false;
                }
                Q_ASSERT_X(!m_queue->m_waiter, "FrameQueue::next", "a second consumer is waiting");
                displaced = std::exchange(m_queue->m_waiter, Waiter{handle, context, &m_result});
            }
            if (displaced)
                displaced->resume(std::nullopt);
            return true;
        }

        std::optional<Frame> await_resume() { return std::move(m_result); }

    private:
        FrameQueue *m_queue; // not used once suspended
        std::optional<Frame> m_result;
    };

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        QObject *context = nullptr; // lives in the consumer's thread
        std::optional<Frame> *result = nullptr; // inside the suspended consumer's frame

        void resume(std::optional<Frame> frame)
        {
            *result = std::move(frame);
            QMetaObject::invokeMethod(
                context,
                [handle = handle, context = context] {
                    context->deleteLater();
                    handle.resume();
                },
                Qt::QueuedConnection);
        }
    };

    std::optional<Frame> takeBuffered()
    {
        if (m_buffer.empty())
            return std::nullopt;
        std::optional<Frame> frame(std::move(m_buffer.front()));
        m_buffer.pop_front();
        return frame;
    }

    // Whether next() can answer at once: a buffered frame, or nothing once finished.
    bool takeReady(std::optional<Frame> &result)
    {
        result = takeBuffered();
        return result || m_finished;
    }

    mutable std::mutex m_mutex;
    std::deque<Frame> m_buffer;
    std::optional<Waiter> m_waiter; // only while the buffer is empty and not finished
    bool m_finished = false;
};
