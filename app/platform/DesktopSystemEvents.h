#pragma once

#include "platform/NetworkPath.h"
#include "platform/SystemEvents.h"

#include <QSocketNotifier>

#include <memory>

// The network path from QNetworkInformation, wake-ups from logind's
// PrepareForSleep(false), and the end of the program from aboutToQuit. SIGTERM and
// SIGINT quit the event loop cleanly, so aboutToQuit runs and the state is saved.
class DesktopSystemEvents final : public SystemEvents
{
    Q_OBJECT

public:
    explicit DesktopSystemEvents(QObject *parent = nullptr);
    ~DesktopSystemEvents() override;

    // Starts following the network and logind: each a blocking round trip to the system
    // bus or a plugin to load, so the program does it once its window is drawn. Until
    // then only the end of the program is followed.
    void followDesktop();

private Q_SLOTS:
    void onPrepareForSleep(bool sleeping);

private:
    void followNetwork();
    void followSleep();
    void catchTerminationSignals();

    NetworkPath m_network;
    bool m_following = false;
    std::unique_ptr<QSocketNotifier> m_signalNotifier;
};
