/*
 * Reports network, wake-up and termination events through the SystemEvents signals. Termination is
 * wired up in the constructor, the other two by followDesktop(). SIGTERM and SIGINT travel from
 * the handler through a socket pair to the event loop, which quits; aboutToQuit then emits
 * terminating.
 */
#include "platform/DesktopSystemEvents.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The write end of the self-pipe: a signal handler may only write to a descriptor.
int signalWriteEnd = -1;

// Runs in signal context, where Qt calls are not allowed but write() is; the byte just wakes the
// notifier.
void forwardSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalWriteEnd, &byte, 1);
}

} // namespace

DesktopSystemEvents::DesktopSystemEvents(QObject *parent)
    : SystemEvents(parent)
{
    catchTerminationSignals();
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SystemEvents::terminating);
}

void DesktopSystemEvents::followDesktop()
{
    // A repeated call would connect the signals twice.
    if (std::exchange(m_following, true))
        return;
    followNetwork();
    followSleep();
}

DesktopSystemEvents::~DesktopSystemEvents()
{
    // From here on either signal ends the process at once, without the event loop.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

void DesktopSystemEvents::followNetwork()
{
    connect(&m_network, &NetworkPath::satisfied, this, &SystemEvents::networkReachable);
    m_network.follow();
}

void DesktopSystemEvents::followSleep()
{
    // Without a system bus (a container, a test) there is simply no wake-up report.
    QDBusConnection::systemBus().connect(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s,
                                         u"org.freedesktop.login1.Manager"_s, u"PrepareForSleep"_s, this,
                                         SLOT(onPrepareForSleep(bool)));
}

void DesktopSystemEvents::onPrepareForSleep(bool sleeping)
{
    // logind sends true before sleeping and false after waking.
    if (!sleeping)
        Q_EMIT wokeUp();
}

void DesktopSystemEvents::catchTerminationSignals()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    // Set before the handlers are installed, so forwardSignal() has a descriptor from the first
    // signal on.
    signalWriteEnd = ends[0];
    m_signalNotifier = std::make_unique<QSocketNotifier>(ends[1], QSocketNotifier::Read);
    connect(m_signalNotifier.get(), &QSocketNotifier::activated, this, [readEnd = ends[1]] {
        char byte;
        [[maybe_unused]] const auto read = ::read(readEnd, &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
