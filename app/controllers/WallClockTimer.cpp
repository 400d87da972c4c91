/*
 * Arms one coarse shot a second past a wall-clock instant, and keeps a running shot that is near
 * enough.
 */
#include "controllers/WallClockTimer.h"

#include <chrono>

namespace {

// The timer counts whole seconds.
constexpr std::chrono::milliseconds tolerance{2000};
constexpr std::chrono::milliseconds afterInstant{1000};

} // namespace

WallClockTimer::WallClockTimer(QObject *parent)
    : QTimer(parent)
{
    setSingleShot(true);
    setTimerType(Qt::VeryCoarseTimer);
}

void WallClockTimer::aimAt(const QDateTime &instant, const QDateTime &now)
{
    const std::chrono::milliseconds wait = std::chrono::milliseconds(now.msecsTo(instant)) + afterInstant;
    // With 10 s remaining, a wait of 11.5 s keeps the shot and one of 12 s starts it again.
    if (isActive() && std::chrono::abs(remainingTimeAsDuration() - wait) < tolerance)
        return;
    start(wait);
}
