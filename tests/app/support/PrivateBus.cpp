/*
 * Runs a dbus-daemon as a child process, takes the bus address from its first output line and
 * opens named connections to it, which the destructor closes before it ends the daemon.
 */
#include "PrivateBus.h"

PrivateBus::PrivateBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    // On failure the address stays empty, which isRunning() reports.
    if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
        return;
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    for (const QString &name : std::as_const(m_names))
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

QDBusConnection PrivateBus::connect(const QString &name) const
{
    const_cast<PrivateBus *>(this)->m_names.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}
