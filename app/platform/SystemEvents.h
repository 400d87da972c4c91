#pragma once

#include <QObject>

// The system happenings the application model follows. The base class raises nothing
// by itself; tests emit the signals, DesktopSystemEvents ties them to the desktop.
class SystemEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // The network is reachable: sent for every such report, not only for changes.
    void networkReachable();
    void wokeUp();
    // The program is about to end: the session must be on disk when this returns.
    void terminating();
};
