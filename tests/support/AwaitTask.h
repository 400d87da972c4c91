#pragma once

// Runs a session operation to its end inside a test. QCoro's own waitFor never returns
// when the awaited task throws, so the error is caught here and handed back.

#include "support/ChatError.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <memory>
#include <optional>

namespace AwaitTask {

struct Outcome {
    bool done = false;
    std::optional<ChatError> error;
};

template<typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<Outcome> outcome)
{
    try {
        co_await std::move(task);
    } catch (const ChatError &error) {
        outcome->error = error;
    }
    outcome->done = true;
}

// The ChatError the task threw, or nothing when it returned normally.
template<typename T>
std::optional<ChatError> failureOf(QCoro::Task<T> task)
{
    const auto outcome = std::make_shared<Outcome>();
    capture(std::move(task), outcome);
    if (!QTest::qWaitFor([&] { return outcome->done; }, 30000))
        qFatal("the awaited operation never ended");
    return outcome->error;
}

} // namespace AwaitTask
