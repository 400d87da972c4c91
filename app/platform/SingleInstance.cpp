/*
 * Settles over D-Bus which process is the running one: claim() takes the service name and exports
 * this object, and a refused process can use activateRunning(), whose call reaches the owner's
 * Activate() and becomes a signal.
 */
#include "platform/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString serviceName = QStringLiteral(QUILLO_APP_ID);
const QString objectPath = u"/com/vedazave/Quillo"_s;

} // namespace

SingleInstance::SingleInstance(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

bool SingleInstance::claim()
{
    if (!m_bus.isConnected())
        return true;
    if (!m_bus.registerService(serviceName))
        return false;
    m_bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    return true;
}

bool SingleInstance::activateRunning()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, serviceName, u"Activate"_s);
    // Blocks for up to 5000 ms; an error or a timeout is not a ReplyMessage and gives false.
    return m_bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::Activate()
{
    Q_EMIT activationRequested();
}
