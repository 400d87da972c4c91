#pragma once

#include <QDateTime>

#include <chrono>

// The session's source of dates and of the lengths of its short timers (save, delivery
// batch, typing, sign-out watchdog), so tests can drive both without changing defaults.
class SessionClock
{
public:
    virtual ~SessionClock() = default;

    // The current wall-clock date, in UTC.
    virtual QDateTime now() const { return QDateTime::currentDateTimeUtc(); }
    // How long a timer meant to wait `delay` really runs.
    virtual std::chrono::milliseconds timerLength(std::chrono::duration<double> delay) const
    {
        return std::chrono::ceil<std::chrono::milliseconds>(delay);
    }
};
