#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

// A timer that acts once unless dismissed first: it lives in the frame of the coroutine
// that waits, so leaving that frame dismisses it.
class Watchdog
{
public:
    Watchdog(std::chrono::milliseconds length, std::function<void()> onExpiry)
        : m_timer(new QTimer)
    {
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(onExpiry));
        m_timer->start(length);
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;
    // The expiry may be what resumed the waiter, so the timer is deleted later, not here.
    ~Watchdog()
    {
        m_timer->stop();
        m_timer->deleteLater();
    }

private:
    QTimer *m_timer;
};
