#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

// A result that one coroutine awaits and that is completed exactly once, by a value or
// an error. The waiter is resumed through the event loop, never inside the completing
// call, so the completer finishes its own step first.
template<typename T>
class Completion
{
public:
    // Only the first completion counts; the return says whether this one did.
    bool resolve(T value)
    {
        if (m_done)
            return false;
        m_value = std::move(value);
        finish();
        return true;
    }

    bool fail(std::exception_ptr error)
    {
        if (m_done)
            return false;
        m_error = std::move(error);
        finish();
        return true;
    }

    template<typename E>
    bool fail(E error)
    {
        return fail(std::make_exception_ptr(std::move(error)));
    }

    struct Awaiter {
        std::shared_ptr<Completion> completion;

        bool await_ready() const noexcept { return completion->m_done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { completion->m_waiter = handle; }
        T await_resume()
        {
            if (completion->m_error)
                std::rethrow_exception(completion->m_error);
            return std::move(*completion->m_value);
        }
    };

    // One waiter at a time; the completion stays alive while it waits.
    static Awaiter wait(std::shared_ptr<Completion> completion) { return Awaiter{std::move(completion)}; }

private:
    void finish()
    {
        m_done = true;
        if (const auto waiter = std::exchange(m_waiter, {}))
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }

    bool m_done = false;
    std::optional<T> m_value;
    std::exception_ptr m_error;
    std::coroutine_handle<> m_waiter;
};
