// The notifier against a notification server on a private bus, as the desktop's own
// server would answer it: what goes over the bus, and what comes back.

#include "FakeNotificationServer.h"
#include "PrivateBus.h"
#include "model/Notifier.h"
#include "model/Preferences.h"
#include "model/ReplyPrompt.h"
#include "platform/FreedesktopNotifications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the notifier and its D-Bus service against a fake notification server, each side with its
// own connection to one private bus. A test that posts builds a Desktop with chosen capabilities,
// waits in ready() until the service has heard them, then posts and waits for the request to reach
// the server. Clicks, replies and closings travel back as bus signals to the notifier's callbacks.
// The server's IDs run from 100 in the order of posting. The icon lookup is tested on its own,
// with folders and environment variables instead of a bus.
const QString programID = u"com.example.Quillo"_s;
const QString programIcon = u"file:///opt/quillo/icons/hicolor/256x256/apps/com.example.Quillo.png"_s;

// A notifier on a desktop's notification server of the given capabilities, over a
// private bus, with its own preferences.
struct Desktop {
    // The order of these members matters: the bus must run before the server and the service get
    // their connections from it, and it is destroyed after both.
    PrivateBus bus;
    FakeNotificationServer server;
    FreedesktopNotifications service;
    QTemporaryDir folder;
    Preferences preferences{std::make_unique<QSettings>(folder.filePath(u"settings.ini"_s), QSettings::IniFormat)};
    Notifier notifier{&service, &preferences};
    QObject session;

    // Members are built in the order of their declaration, so the server is in place before the
    // service that will question it.
    explicit Desktop(const QStringList &capabilities)
        : server(bus.connect(u"server"_s), capabilities)
        , service(bus.connect(u"client"_s), programID, programIcon)
    {
        notifier.configure();
    }
    // The service has heard the server's capabilities.
    bool ready()
    {
        // The spy sees only what is emitted after it exists, so ready() has to be called right
        // after construction, before anything else runs the event loop. If the bus did not start,
        // the result is false without waiting.
        QSignalSpy heard(&service, &NotificationService::ready);
        return bus.isRunning() && heard.wait();
    }
};

} // namespace

class TestNotifierDBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inlineReply();
    void replyWindowAction();
    void iconOfThePlaceRunFrom_data();
    void iconOfThePlaceRunFrom();
    void closedByTheDesktop_data();
    void closedByTheDesktop();
};

void TestNotifierDBus::inlineReply()
{
    // The server offers a reply field but no markup, so the body must go out unescaped.
    Desktop desktop({u"body"_s, u"actions"_s, u"inline-reply"_s});
    QVERIFY(desktop.ready());
    FakeNotificationServer &server = desktop.server;
    Notifier &notifier = desktop.notifier;
    QObject &session = desktop.session;
    QVERIFY(desktop.service.supportsInlineReply());
    QVERIFY(!desktop.service.supportsBodyMarkup());
    desktop.preferences.setNotificationSound(false);
    QStringList heard;
    notifier.setOnReply([&](QObject *owner, const QString &conversationID, const QString &text) {
        // A failed comparison leaves only this lambda. The reply is then missing from the list,
        // and the comparison of the whole list fails too.
        QCOMPARE(owner, &session);
        heard << u"reply "_s + conversationID + u' ' + text;
    });
    notifier.setOnOpen([&](QObject *, const QString &conversationID) { heard << u"open "_s + conversationID; });

    notifier.post(u"Orvel"_s, u"Anna"_s, u"<i>Ciao</i>"_s, u"c1"_s, &session);
    // The request crosses the bus asynchronously, so the test has to let the event loop run until
    // it arrives.
    QTRY_COMPARE(server.requests.size(), 1);
    // The reference points into the server's list and holds because this test posts nothing more.
    const FakeNotificationServer::Request &request = server.requests.first();
    QCOMPARE(request.appName, u"Quillo"_s);
    // The desktop finds the program's name and icon by these, installed or not.
    QCOMPARE(request.icon, programIcon);
    QCOMPARE(request.hints.value(u"desktop-entry"_s).toString(), programID);
    QCOMPARE(request.summary, u"Orvel"_s);
    QCOMPARE(request.body, u"Anna: <i>Ciao</i>"_s); // no markup: shown as typed
    QVERIFY(request.actions.contains(u"default"_s));
    QVERIFY(request.actions.contains(u"inline-reply"_s));
    QCOMPARE(request.hints.value(u"x-kde-reply-placeholder-text"_s).toString(), u"Scrivi una risposta"_s);
    QCOMPARE(request.hints.value(u"suppress-sound"_s).toBool(), true);

    // Another program's notification first: its signals are not ours.
    server.invokeAction(7, u"default"_s);
    // The first notification of a server has ID 100. The one numbered 7 was never posted by this
    // notifier.
    server.reply(100, u"Arrivo"_s);
    server.invokeAction(100, u"default"_s);
    // Comparing the whole list also shows that the click on 7 left no entry, since its signal was
    // sent ahead of these two.
    QTRY_COMPARE(heard, (QStringList{u"reply c1 Arrivo"_s, u"open c1"_s}));

    notifier.clearDelivered(u"c1"_s, &session);
    QTRY_COMPARE(server.closeRequests, QList<uint>{100});
}

void TestNotifierDBus::replyWindowAction()
{
    // Without the inline-reply capability the answer needs a button of its own, and with
    // body-markup the text must be escaped.
    Desktop desktop({u"body"_s, u"actions"_s, u"body-markup"_s});
    QVERIFY(desktop.ready());
    FakeNotificationServer &server = desktop.server;
    Notifier &notifier = desktop.notifier;
    QObject &session = desktop.session;
    notifier.post(u"Orvel"_s, std::nullopt, u"<i>Ciao</i>"_s, u"c1"_s, &session);
    QTRY_COMPARE(server.requests.size(), 1);
    // There is no sender here, so the body has no name and colon in front of the text.
    QCOMPARE(server.requests.first().body, u"&lt;i&gt;Ciao&lt;/i&gt;"_s);
    QVERIFY(server.requests.first().actions.contains(u"rispondi"_s));
    // The sound preference is left as it was, and the request names a sound instead of suppressing
    // it.
    QCOMPARE(server.requests.first().hints.value(u"sound-name"_s).toString(), u"message-new-instant"_s);

    // The spy is set up before the action, so the signal cannot be missed.
    QSignalSpy asked(&notifier, &Notifier::replyRequested);
    server.invokeAction(100, u"rispondi"_s);
    QVERIFY(asked.wait());
}

void TestNotifierDBus::iconOfThePlaceRunFrom_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("icon"); // a path under the test's folder, or the name

    const QString picture = u"hicolor/256x256/apps/com.example.Quillo.png"_s;
    const QString themed = u"data/icons/hicolor/scalable/apps/com.example.Quillo.svg"_s;
    // Both files exist in this row, and the one among the desktop's data wins: the bare name is
    // enough, as the desktop can find the icon itself.
    QTest::newRow("installed among the desktop's data") << QStringList{themed, u"prefix/share/icons/"_s + picture}
                                                       << programID;
    QTest::newRow("run from the build folder") << QStringList{u"prefix/bin/icons/"_s + picture}
                                               << u"prefix/bin/icons/"_s + picture;
    QTest::newRow("installed in another prefix") << QStringList{u"prefix/share/icons/"_s + picture}
                                                 << u"prefix/share/icons/"_s + picture;
    // With no picture anywhere the name is still returned, never an empty icon.
    QTest::newRow("nowhere") << QStringList() << programID;
}

void TestNotifierDBus::iconOfThePlaceRunFrom()
{
    QFETCH(QStringList, files);
    QFETCH(QString, icon);

    QTemporaryDir folder;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    // Both variables point into the temporary folder, so icons installed on the machine that runs
    // the test cannot change the result.
    qputenv("XDG_DATA_HOME", folder.filePath(u"home"_s).toUtf8());
    qputenv("XDG_DATA_DIRS", folder.filePath(u"data"_s).toUtf8());
    // A failed QVERIFY returns from the function early. The guard puts the variables back on that
    // path too, so later tests don't inherit these folders.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_DATA_HOME", dataHome);
        qputenv("XDG_DATA_DIRS", dataDirs);
    });
    // The program's folder exists in each row, also where it holds no icon.
    QDir(folder.path()).mkpath(u"prefix/bin"_s);
    for (const QString &file : std::as_const(files)) {
        // Only the presence of the files matters, so they stay empty.
        QVERIFY(QDir(folder.path()).mkpath(QFileInfo(file).path()));
        QFile made(folder.filePath(file));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    // The canonical path resolves symbolic links, which the temporary folder may lie behind. It is
    // empty for a file that does not exist, so the files have to be made first.
    const QString expected =
        icon == programID ? icon : QUrl::fromLocalFile(QFileInfo(folder.filePath(icon)).canonicalFilePath()).toString();
    QCOMPARE(FreedesktopNotifications::iconFor(programID, folder.filePath(u"prefix/bin"_s)), expected);
}

void TestNotifierDBus::closedByTheDesktop_data()
{
    using Reason = FakeNotificationServer::CloseReason;
    QTest::addColumn<Reason>("reason");
    // True where the notifier must still know the notification after the desktop has closed it.
    QTest::addColumn<bool>("remembered");

    // An expired notification may still be listed, to be clicked or removed later.
    QTest::newRow("expired") << Reason::Expired << true;
    QTest::newRow("for no stated reason") << Reason::Undefined << true;
    // A dismissed notification is gone from the desktop, so nothing can be clicked or removed
    // later and it is forgotten.
    QTest::newRow("dismissed") << Reason::Dismissed << false;
    QTest::newRow("closed by the program") << Reason::ClosedByCall << false;
}

void TestNotifierDBus::closedByTheDesktop()
{
    QFETCH(FakeNotificationServer::CloseReason, reason);
    QFETCH(bool, remembered);

    Desktop desktop({u"body"_s, u"actions"_s});
    QVERIFY(desktop.ready());
    FakeNotificationServer &server = desktop.server;
    Notifier &notifier = desktop.notifier;
    QObject &session = desktop.session;
    QStringList opened;
    notifier.setOnOpen([&](QObject *, const QString &conversationID) { opened << conversationID; });
    notifier.post(u"Orvel"_s, u"Anna"_s, u"Ciao"_s, u"c1"_s, &session);
    notifier.post(u"Orvel"_s, u"Anna"_s, u"Ci sei?"_s, u"c2"_s, &session);
    QTRY_COMPARE(server.requests.size(), 2);

    // Notification 100 belongs to c1 and 101 to c2.
    server.close(100, reason);
    // The second notification's click comes after the closing on the same bus.
    server.invokeAction(100, u"default"_s);
    server.invokeAction(101, u"default"_s);
    // The click on 100 counts only if it is remembered: an expired one gives c1 and c2, a
    // dismissed one only c2. The click on 101 comes last, so once it has arrived the one on 100
    // has been dealt with.
    QTRY_COMPARE(opened.size(), remembered ? 2 : 1);
    QCOMPARE(opened.last(), u"c2"_s);

    // Reading the conversation removes what the desktop may still list.
    notifier.clearDelivered(u"c1"_s, &session);
    // c2 is cleared second on purpose: when the request to close 101 has arrived, one for 100
    // would have come before it. Its absence can then be checked without waiting.
    notifier.clearDelivered(u"c2"_s, &session);
    QTRY_VERIFY(server.closeRequests.contains(101));
    QCOMPARE(server.closeRequests.contains(100), remembered);
}

QTEST_GUILESS_MAIN(TestNotifierDBus)
#include "tst_notifierdbus.moc"
