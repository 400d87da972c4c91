#pragma once

// A session clock whose date moves only when the test moves it, and whose short
// timers run a fixed fraction of their real length.

#include "session/SessionClock.h"

class ManualClock final : public SessionClock
{
public:
    QDateTime current = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    double scale = 0.01;

    QDateTime now() const override { return current; }
    std::chrono::milliseconds timerLength(std::chrono::duration<double> delay) const override
    {
        return std::chrono::ceil<std::chrono::milliseconds>(delay * scale);
    }
    void advance(std::chrono::milliseconds by) { current = current.addMSecs(by.count()); }
};
