#pragma once

#include <QDBusConnection>
#include <QObject>

// One Quillo per user: the first process owns a name on the session bus; a later one
// asks it to show its window and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.vedazave.Quillo")

public:
    explicit SingleInstance(QDBusConnection bus, QObject *parent = nullptr);

    // True when this process is the one, or when there is no session bus to ask.
    bool claim();
    // Asks the running instance to come forward; false when none answered.
    bool activateRunning();

public Q_SLOTS:
    Q_SCRIPTABLE void Activate();

Q_SIGNALS:
    void activationRequested();

private:
    QDBusConnection m_bus;
};
