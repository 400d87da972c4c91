/*
 * Puts a tray watcher on the bus and collects the names that items register. Registrations arrive
 * on m_thread while the test reads items() from its own, so m_lock guards the list they share.
 */
#include "FakeStatusNotifierWatcher.h"

#include <QMutexLocker>

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher(QDBusConnection bus)
    : m_bus(std::move(bus))
{
    m_thread.start();
    // Slots now run on m_thread, which can answer while the test's thread is blocked in a call.
    moveToThread(&m_thread);
    m_registered = m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
                   && m_bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher()
{
    m_bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    m_bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    m_thread.quit();
    // A QThread must have finished before it is destroyed.
    m_thread.wait();
}

QStringList FakeStatusNotifierWatcher::items() const
{
    const QMutexLocker locked(&m_lock);
    // The copy is made while the lock is still held.
    return m_items;
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierItem(const QString &service)
{
    const QMutexLocker locked(&m_lock);
    m_items.append(service);
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierHost(const QString &)
{
}
