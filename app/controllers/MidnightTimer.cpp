/*
 * Schedules one shot a second past a given midnight and leaves a running timer alone if it is
 * already close enough.
 */
#include "controllers/MidnightTimer.h"

#include <chrono>

namespace {

// The timer counts whole seconds.
constexpr std::chrono::milliseconds tolerance{2000};
constexpr std::chrono::milliseconds afterMidnight{1000};

} // namespace

MidnightTimer::MidnightTimer(QObject *parent)
    : QTimer(parent)
{
    setSingleShot(true);
    setTimerType(Qt::VeryCoarseTimer);
}

void MidnightTimer::aimAt(const QDateTime &midnight, const QDateTime &now)
{
    // At 23:59:50 this gives 10000 + 1000 = 11000 ms.
    const std::chrono::milliseconds wait = std::chrono::milliseconds(now.msecsTo(midnight)) + afterMidnight;
    if (isActive() && std::chrono::abs(remainingTimeAsDuration() - wait) < tolerance)
        return;
    start(wait);
}
