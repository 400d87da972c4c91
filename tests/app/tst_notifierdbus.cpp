// The notifier against a notification server on a private bus, as the desktop's own
// server would answer it: what goes over the bus, and what comes back.

#include "FakeNotificationServer.h"
#include "PrivateBus.h"
#include "model/Notifier.h"
#include "model/Preferences.h"
#include "model/ReplyPrompt.h"
#include "platform/FreedesktopNotifications.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestNotifierDBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inlineReply();
    void replyWindowAction();
};

void TestNotifierDBus::inlineReply()
{
    PrivateBus bus;
    QVERIFY(bus.isRunning());
    FakeNotificationServer server(bus.connect(u"server"_s), {u"body"_s, u"actions"_s, u"inline-reply"_s});
    FreedesktopNotifications service(bus.connect(u"client"_s));
    QSignalSpy ready(&service, &NotificationService::ready);
    QVERIFY(ready.wait());
    QVERIFY(service.supportsInlineReply());
    QVERIFY(!service.supportsBodyMarkup());

    QTemporaryDir folder;
    Preferences preferences(std::make_unique<QSettings>(folder.filePath(u"settings.ini"_s), QSettings::IniFormat));
    preferences.setNotificationSound(false);
    Notifier notifier(&service, &preferences);
    notifier.configure();
    QObject session;
    QStringList heard;
    notifier.setOnReply([&](QObject *owner, const QString &conversationID, const QString &text) {
        QCOMPARE(owner, &session);
        heard << u"reply "_s + conversationID + u' ' + text;
    });
    notifier.setOnOpen([&](QObject *, const QString &conversationID) { heard << u"open "_s + conversationID; });

    notifier.post(u"Orvel"_s, u"Anna"_s, u"<i>Ciao</i>"_s, u"c1"_s, &session);
    QTRY_COMPARE(server.requests.size(), 1);
    const FakeNotificationServer::Request &request = server.requests.first();
    QCOMPARE(request.appName, u"Quillo"_s);
    QCOMPARE(request.summary, u"Orvel"_s);
    QCOMPARE(request.body, u"Anna: <i>Ciao</i>"_s); // no markup: shown as typed
    QVERIFY(request.actions.contains(u"default"_s));
    QVERIFY(request.actions.contains(u"inline-reply"_s));
    QCOMPARE(request.hints.value(u"x-kde-reply-placeholder-text"_s).toString(), u"Scrivi una risposta"_s);
    QCOMPARE(request.hints.value(u"suppress-sound"_s).toBool(), true);

    // Another program's notification first: its signals are not ours.
    server.invokeAction(7, u"default"_s);
    server.reply(100, u"Arrivo"_s);
    server.invokeAction(100, u"default"_s);
    QTRY_COMPARE(heard, (QStringList{u"reply c1 Arrivo"_s, u"open c1"_s}));

    notifier.clearDelivered(u"c1"_s, &session);
    QTRY_COMPARE(server.closeRequests, QList<uint>{100});
}

void TestNotifierDBus::replyWindowAction()
{
    PrivateBus bus;
    QVERIFY(bus.isRunning());
    FakeNotificationServer server(bus.connect(u"server"_s), {u"body"_s, u"actions"_s, u"body-markup"_s});
    FreedesktopNotifications service(bus.connect(u"client"_s));
    QSignalSpy ready(&service, &NotificationService::ready);
    QVERIFY(ready.wait());

    QTemporaryDir folder;
    Preferences preferences(std::make_unique<QSettings>(folder.filePath(u"settings.ini"_s), QSettings::IniFormat));
    Notifier notifier(&service, &preferences);
    notifier.configure();
    QObject session;
    notifier.post(u"Orvel"_s, std::nullopt, u"<i>Ciao</i>"_s, u"c1"_s, &session);
    QTRY_COMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests.first().body, u"&lt;i&gt;Ciao&lt;/i&gt;"_s);
    QVERIFY(server.requests.first().actions.contains(u"rispondi"_s));
    QCOMPARE(server.requests.first().hints.value(u"sound-name"_s).toString(), u"message-new-instant"_s);

    QSignalSpy asked(&notifier, &Notifier::replyRequested);
    server.invokeAction(100, u"rispondi"_s);
    QVERIFY(asked.wait());
}

QTEST_GUILESS_MAIN(TestNotifierDBus)
#include "tst_notifierdbus.moc"
