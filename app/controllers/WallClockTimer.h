#pragma once

#include <QDateTime>
#include <QTimer>

// A single shot just after an instant of the wall clock, for what changes then without
// any change of state: labels that count days from today at midnight, a message's
// actions when its time to be changed is over.
class WallClockTimer : public QTimer
{
public:
    explicit WallClockTimer(QObject *parent = nullptr);

    // Armed again only when `instant`, as seen at `now`, moved away from the shot, as it
    // does while the machine sleeps.
    void aimAt(const QDateTime &instant, const QDateTime &now);
};
