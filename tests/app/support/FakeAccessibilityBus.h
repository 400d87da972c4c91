#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QObject>
#include <QThread>

#include <atomic>

// The desktop's accessibility bus as at-spi-bus-launcher offers it on the session bus:
// org.a11y.Bus hands out the address of the bus where screen readers meet programs,
// and org.a11y.Status holds the desktop's switches, off until the test turns one on as
// a screen reader does when it starts. It answers on a thread of its own: Qt asks it
// with blocking calls from the thread under test.
class FakeAccessibilityBus : public QObject
{
    Q_OBJECT

public:
    FakeAccessibilityBus(QDBusConnection sessionBus, QString address);
    ~FakeAccessibilityBus() override;

    bool isRegistered() const { return m_registered; }
    // Turns ScreenReaderEnabled on or off and says so, as a starting screen reader does.
    void setScreenReaderEnabled(bool enabled);

    // How often a program asked for the address or the switches.
    int requests() const { return m_requests; }

    QString address() const
    {
        ++m_requests;
        return m_address;
    }
    bool screenReaderEnabled() const
    {
        ++m_requests;
        return m_screenReaderEnabled;
    }

private:
    QThread m_thread;
    QDBusConnection m_bus;
    // What answers on the bus, with an adaptor a D-Bus interface, living on the thread.
    QObject *m_service;
    QString m_address;
    std::atomic<bool> m_screenReaderEnabled = false;
    mutable std::atomic<int> m_requests = 0;
    bool m_registered = false;
};

class FakeAccessibilityBusAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")

public:
    FakeAccessibilityBusAdaptor(QObject *service, const FakeAccessibilityBus *bus);

public Q_SLOTS:
    QString GetAddress() const { return m_bus->address(); }

private:
    const FakeAccessibilityBus *m_bus;
};

class FakeAccessibilityStatusAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool IsEnabled READ isEnabled)
    Q_PROPERTY(bool ScreenReaderEnabled READ screenReaderEnabled)

public:
    FakeAccessibilityStatusAdaptor(QObject *service, const FakeAccessibilityBus *bus);

    bool isEnabled() const { return m_bus->screenReaderEnabled(); }
    bool screenReaderEnabled() const { return m_bus->screenReaderEnabled(); }

private:
    const FakeAccessibilityBus *m_bus;
};
