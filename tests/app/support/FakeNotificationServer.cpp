/*
 * Plays a desktop's notification server for a test: calls that come in over the bus are recorded
 * in public lists, and the test's own calls go out as signals. Both use the one connection given
 * at construction, and all signals pass through emitSignal.
 */
#include "FakeNotificationServer.h"

#include <QDBusMessage>

FakeNotificationServer::FakeNotificationServer(QDBusConnection bus, QStringList capabilities)
    : m_bus(std::move(bus))
    , m_capabilities(std::move(capabilities))
{
    // The object is registered before the service name, so a program that sees the name appear
    // finds the object behind it.
    m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots);
    m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return m_capabilities;
}

uint FakeNotificationServer::Notify(const QString &appName, uint, const QString &icon, const QString &summary,
                                    const QString &body, const QStringList &actions, const QVariantMap &hints, int)
{
    requests.append({appName, icon, summary, body, actions, hints});
    // The first notification gets 100, the next 101; a replacing one gets a new id too, as the
    // replaced id is ignored.
    return m_nextID++;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    closeRequests.append(id);
    // The program that closes a notification is also told of it, with reason 3.
    close(id, CloseReason::ClosedByCall);
}

void FakeNotificationServer::close(uint id, CloseReason reason)
{
    emitSignal(QStringLiteral("NotificationClosed"), {id, uint(reason)});
}

void FakeNotificationServer::invokeAction(uint id, const QString &action)
{
    emitSignal(QStringLiteral("ActionInvoked"), {id, action});
}

void FakeNotificationServer::reply(uint id, const QString &text)
{
    emitSignal(QStringLiteral("NotificationReplied"), {id, text});
}

void FakeNotificationServer::emitSignal(const QString &name, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                      QStringLiteral("org.freedesktop.Notifications"), name);
    message.setArguments(arguments);
    m_bus.send(message);
}
