#pragma once

#include <QDateTime>
#include <QTimer>

// A single shot just after the next midnight, for labels that count days from today
// ("Oggi", "Ieri", a weekday within the week): they change then without any change of
// state.
class MidnightTimer : public QTimer
{
public:
    explicit MidnightTimer(QObject *parent = nullptr);

    // Armed again only when `midnight`, as seen at `now`, moved away from the shot, as it
    // does while the machine sleeps.
    void aimAt(const QDateTime &midnight, const QDateTime &now);
};
