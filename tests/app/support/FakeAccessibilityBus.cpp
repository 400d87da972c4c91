/*
 * Stands in for the desktop's accessibility service on a given session bus. A plain object carries
 * the two adaptors and lives on its own thread, so a blocking call from the test's thread can
 * still be answered. The constructor publishes it and the destructor withdraws it before stopping
 * the thread.
 */
#include "FakeAccessibilityBus.h"

#include <QDBusMessage>

namespace {

const QString service = QStringLiteral("org.a11y.Bus");
const QString path = QStringLiteral("/org/a11y/bus");

} // namespace

FakeAccessibilityBus::FakeAccessibilityBus(QDBusConnection sessionBus, QString address)
    : m_bus(std::move(sessionBus))
    , m_address(std::move(address))
    , m_service(new QObject)
{
    // Both adaptors are children of the service object, so they move to the thread with it and are
    // deleted with it.
    new FakeAccessibilityBusAdaptor(m_service, this);
    new FakeAccessibilityStatusAdaptor(m_service, this);
    m_thread.start();
    m_service->moveToThread(&m_thread);
    // True only if both the object and the name were registered; a name already owned elsewhere
    // leaves it false.
    m_registered =
        m_bus.registerObject(path, m_service, QDBusConnection::ExportAdaptors) && m_bus.registerService(service);
}

FakeAccessibilityBus::~FakeAccessibilityBus()
{
    m_bus.unregisterService(service);
    m_bus.unregisterObject(path);
    // Gone on its own thread, as it finishes.
    m_service->deleteLater();
    m_thread.quit();
    m_thread.wait();
}

void FakeAccessibilityBus::setScreenReaderEnabled(bool enabled)
{
    // Stored before the signal goes out, so the new value is in place when listeners react.
    m_screenReaderEnabled = enabled;
    QDBusMessage changed = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("PropertiesChanged"));
    changed << QStringLiteral("org.a11y.Status")
            << QVariantMap{{QStringLiteral("IsEnabled"), enabled}, {QStringLiteral("ScreenReaderEnabled"), enabled}}
            << QStringList();
    m_bus.send(changed);
}

FakeAccessibilityBusAdaptor::FakeAccessibilityBusAdaptor(QObject *service, const FakeAccessibilityBus *bus)
    : QDBusAbstractAdaptor(service)
    , m_bus(bus)
{
}

FakeAccessibilityStatusAdaptor::FakeAccessibilityStatusAdaptor(QObject *service, const FakeAccessibilityBus *bus)
    : QDBusAbstractAdaptor(service)
    , m_bus(bus)
{
}
