// The program on the desktop's accessibility bus, on a display and a session bus of the
// test's own: a screen reader that starts after it finds it and reads it.

#include "FakeAccessibilityBus.h"
#include "OwnDesktop.h"
#include "PrivateBus.h"
#include "ProgramFixture.h"
#include "QuilloApp.h"
#include "platform/QuickWindowHost.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// The names of the programs a screen reader finds on `bus`: the name of each one's root.
QStringList programsOn(const QDBusConnection &bus)
{
    QStringList names;
    const QStringList peers = bus.interface()->registeredServiceNames();
    for (const QString &peer : peers) {
        if (!peer.startsWith(u':') || peer == bus.baseService())
            continue;
        QDBusMessage get = QDBusMessage::createMethodCall(peer, u"/org/a11y/atspi/accessible/root"_s,
                                                          u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << u"org.a11y.atspi.Accessible"_s << u"Name"_s;
        // The program answers from the thread that waits here.
        QDBusPendingCallWatcher answer(bus.asyncCall(get));
        QSignalSpy finished(&answer, &QDBusPendingCallWatcher::finished);
        if (!answer.isFinished() && !finished.wait())
            continue;
        const QList<QVariant> arguments = answer.reply().arguments();
        if (!arguments.isEmpty())
            names.append(arguments.first().value<QDBusVariant>().variant().toString());
    }
    return names;
}

} // namespace

class TestAccessibilityBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screenReaderStartedAfterTheProgram();
};

void TestAccessibilityBus::screenReaderStartedAfterTheProgram()
{
    QuilloApp app({ProgramFixture::unreachableSession, false});
    QVERIFY(app.start());
    QVERIFY(QTest::qWaitForWindowExposed(app.windows()->mainWindow()));

    // The accessibility bus comes up after the program with its switches off, and once
    // the program has seen it, a screen reader turns one on as it starts.
    PrivateBus readers;
    QVERIFY(readers.isRunning());
    FakeAccessibilityBus desktop(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"launcher"_s),
                                 readers.address());
    QVERIFY(desktop.isRegistered());
    QTRY_VERIFY(desktop.requests() > 0);
    desktop.setScreenReaderEnabled(true);

    const QDBusConnection reader = readers.connect(u"reader"_s);
    QTRY_COMPARE(programsOn(reader), QStringList{u"Quillo"_s});
}

int main(int argc, char *argv[])
{
    OwnDesktop desktop;
    if (!desktop.isRunning()) {
        std::fputs("No display or session bus of its own: Xvfb and dbus-daemon are needed.\n", stderr);
        return 1;
    }
    QuilloApp::prepareApplication();
    QApplication application(argc, argv);
    TestAccessibilityBus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibilitybus.moc"
