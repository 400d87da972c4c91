#pragma once

#include <QCoro/QCoroTask>
#include <QTest>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

// Runs the event loop until the task has finished (five seconds at most) and hands
// out its result, or rethrows its exception. QCoro 0.8's waitFor never returns for a
// task that finished before it was called, which connect() and failing calls do.
namespace FinishDetail {

template<class T>
struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
};

template<class T>
QCoro::Task<void> collect(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value = true;
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

} // namespace FinishDetail

template<class T>
T finish(QCoro::Task<T> task, int timeoutMilliseconds = 5000)
{
    auto outcome = std::make_shared<FinishDetail::Outcome<T>>();
    auto collector = FinishDetail::collect(std::move(task), outcome);
    if (!QTest::qWaitFor([&] { return outcome->done; }, timeoutMilliseconds))
        throw std::runtime_error("the task did not finish in time");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}
