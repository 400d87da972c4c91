// The settings' account and notification parts: the role and server rows, the notice
// when the desktop shows no notification, the way to the desktop's own settings, and
// signing out, which asks first when unsent messages would be lost; where the
// preferences are kept.

#include "AppModelFixture.h"
#include "ChatStateFixture.h"
#include "FakePeer.h"
#include "controllers/AccountSettingsController.h"
#include "controllers/NotificationSettingsController.h"
#include "controllers/SignOutController.h"
#include "platform/DesktopSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ChatStateFixture;

namespace {

// Only the outbox is replaced on the ready-made state: an empty list leaves nothing to lose at
// sign-out, while each entry counts as one unsent message.
ChatState signedInWith(const QList<PendingMessage> &outbox)
{
    ChatState state = stateWith(1, 1);
    state.outbox = outbox;
    return state;
}

} // namespace

// The static texts are checked from tables, the controllers against a model from AppModelFixture.
// Each test builds its own fixture, so the tests do not depend on their order; the one
// process-wide thing changed, an environment variable, is put back by the test that sets it.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roleLabel_data();
    void roleLabel();
    void serverRow_data();
    void serverRow();
    void accountFollowsTheSession();
    void notificationsBlocked_data();
    void notificationsBlocked();
    void lateAnswerIsDropped();
    void notificationSettingsCommand_data();
    void notificationSettingsCommand();
    void signOutWarning_data();
    void signOutWarning();
    void signOutAsksWhenMessagesWouldBeLost();
    void signOutWithoutUnsentMessages();
    void secondPressWhileSigningOut();
    void preferencesFile_data();
    void preferencesFile();
};

void TestSettings::roleLabel_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<bool>("isAdmin");
    QTest::addColumn<QString>("label");

    QTest::newRow("client") << Role::Client << false << u"Cliente"_s;
    // The admin flag counts for staff only: a client carrying it still reads as a plain client.
    QTest::newRow("client marked admin") << Role::Client << true << u"Cliente"_s;
    QTest::newRow("staff") << Role::Staff << false << u"Staff"_s;
    QTest::newRow("staff admin") << Role::Staff << true << u"Staff, amministratore"_s;
}

void TestSettings::roleLabel()
{
    QFETCH(Role, role);
    QFETCH(bool, isAdmin);
    QFETCH(QString, label);

    QCOMPARE(AccountSettingsController::roleLabel(role, isAdmin), label);
}

void TestSettings::serverRow_data()
{
    QTest::addColumn<bool>("isDemo");
    QTest::addColumn<QUrl>("server");
    QTest::addColumn<QString>("row");

    // The demonstration flag wins over the address, whether one is given or not.
    QTest::newRow("demonstration") << true << QUrl(u"local://demo/ws"_s) << u"Demo su questo computer"_s;
    QTest::newRow("demonstration, no address") << true << QUrl() << u"Demo su questo computer"_s;
    QTest::newRow("no address: no row") << false << QUrl() << u"<none>"_s;
    // Only wss together with the path /ws is shortened, to host and port. Another scheme or path
    // is shown in full, as the next two rows expect.
    QTest::newRow("wss on /ws") << false << QUrl(u"wss://chat.example:8443/ws"_s) << u"chat.example:8443"_s;
    QTest::newRow("ws in full") << false << QUrl(u"ws://chat.example/ws"_s) << u"ws://chat.example/ws"_s;
    QTest::newRow("other path in full") << false << QUrl(u"wss://chat.example/v2"_s) << u"wss://chat.example/v2"_s;
}

void TestSettings::serverRow()
{
    QFETCH(bool, isDemo);
    QFETCH(QUrl, server);
    QFETCH(QString, row);

    // The row is optional. The marker keeps "no row" apart from a row with an empty text, which
    // would fail here.
    QCOMPARE(AccountSettingsController::serverRow(isDemo, server).value_or(u"<none>"_s), row);
}

void TestSettings::accountFollowsTheSession()
{
    ChatState saved = stateWith(1, 1);
    // The name has to be in the saved state before the start, since the controller reads it from
    // the session the model restores.
    saved.me->name = u"Giulia Ferraris"_s;
    AppModelFixture fixture;
    AccountSettingsController account;
    account.setModel(&fixture.start(saved));
    QVERIFY(account.signedIn());
    QCOMPARE(account.name(), u"Giulia Ferraris"_s);
    // A user without an e-mail gets no e-mail row.
    QVERIFY(!account.hasEmail());
    QCOMPARE(account.serverText(), u"chat.example"_s);

    // The spy is set up only now, so it records the changes of the sign-out and not those of
    // attaching the model.
    QSignalSpy changes(&account, &AccountSettingsController::changed);
    fixture.model->requestSignOut();
    // Signing out finishes through the event loop, hence the wait.
    QTRY_VERIFY(!account.signedIn());
    QVERIFY(!changes.isEmpty());
}

void TestSettings::notificationsBlocked_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("denied");

    QTest::newRow("a notification server") << true << false;
    QTest::newRow("none on the bus") << false << true;
}

void TestSettings::notificationsBlocked()
{
    QFETCH(bool, available);
    QFETCH(bool, denied);

    AppModelFixture fixture;
    NotificationSettingsController settings;
    settings.setModel(&fixture.start());
    fixture.notifications.available = available;
    // Attaching the model asks nothing: even in the row without a server the notice stays off
    // until refresh().
    QVERIFY(!settings.denied());
    settings.refresh();
    // Compared without waiting, so this relies on the fixture's service answering within
    // refresh().
    QCOMPARE(settings.denied(), denied);

    // Read again each time the tab is shown: a server that came back clears it.
    fixture.notifications.available = true;
    settings.refresh();
    QVERIFY(!settings.denied());
}

// The probe's callback is held back and called by hand after stop(), which puts the late answer at
// an exact point without timers.
void TestSettings::lateAnswerIsDropped()
{
    // A notification service that answers later, after the tab was hidden.
    class LateService final : public NotificationService
    {
    public:
        // The answer still owed to the controller, kept from the last probe.
        std::function<void(bool)> pending;
        bool isAvailable() const override { return false; }
        bool supportsInlineReply() const override { return false; }
        bool supportsBodyMarkup() const override { return false; }
        void probe(std::function<void(bool)> done) override { pending = std::move(done); }
        void show(const DesktopNotification &, std::function<void(uint)> shown) override { shown(0); }
        void close(uint) override {}
    } service;
    AppModelFixture fixture;
    Notifier notifier(&service, &fixture.preferences);
    const ClientInfo info = AppModelFixture::clientInfo();
    // Built by hand so that its services carry the notifier over the late service. The service is
    // declared before both and so outlives them.
    AppModel model(std::make_unique<ChatSession>(fixture.transport, fixture.store, info), info,
                   AppModel::Services{&fixture.windows, &notifier, &fixture.badge, &fixture.system,
                                      &fixture.preferences, {}});
    NotificationSettingsController settings;
    settings.setModel(&model);

    settings.refresh();
    settings.stop();
    // False is the answer that would raise the notice if it were still listened to. Calling an
    // empty std::function would throw, so this also needs refresh() to have probed.
    service.pending(false);
    QVERIFY(!settings.denied());
}

void TestSettings::notificationSettingsCommand_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QStringList>("command");

    const QStringList gnome{u"gnome-control-center"_s, u"notifications"_s};
    QTest::newRow("GNOME") << u"GNOME"_s << gnome;
    // The desktop variable may list several names separated by colons; one known name among them
    // is enough.
    QTest::newRow("Ubuntu's GNOME") << u"ubuntu:GNOME"_s << gnome;
    QTest::newRow("KDE") << u"KDE"_s << QStringList{u"systemsettings"_s, u"kcm_notifications"_s};
    QTest::newRow("XFCE") << u"XFCE"_s << QStringList{u"xfce4-notifyd-config"_s};
    // An empty list means that there is no command to offer, for an unknown desktop as for an
    // unset one.
    QTest::newRow("unknown") << u"Sway"_s << QStringList();
    QTest::newRow("unset") << u""_s << QStringList();
}

void TestSettings::notificationSettingsCommand()
{
    QFETCH(QString, desktop);
    QFETCH(QStringList, command);

    QCOMPARE(DesktopSettings::notificationSettingsCommand(desktop), command);
}

void TestSettings::signOutWarning_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("warning");

    // The singular changes the noun, the participle and the verb, not just the number.
    QTest::newRow("one") << 1 << u"1 messaggio non ancora inviato andrà perso."_s;
    QTest::newRow("three") << 3 << u"3 messaggi non ancora inviati andranno persi."_s;
    // Italian grouping would give 1.250; the number is expected without the separator.
    QTest::newRow("1250 ungrouped") << 1250 << u"1250 messaggi non ancora inviati andranno persi."_s;
}

void TestSettings::signOutWarning()
{
    QFETCH(int, count);
    QFETCH(QString, warning);

    QCOMPARE(SignOutController::warning(count), warning);
}

void TestSettings::signOutAsksWhenMessagesWouldBeLost()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(signedInWith({pending(u"p1"_s), pending(u"p2"_s)}));
    SignOutController signOut;
    signOut.setModel(&model);
    QCOMPARE(signOut.unsentCount(), 2);
    QSignalSpy asked(&signOut, &SignOutController::confirmationRequested);

    signOut.request();
    QCOMPARE(asked.size(), 1);
    // The request only emits the question. Nothing has started until confirm() is called.
    QVERIFY(!model.isSigningOut());
    QCOMPARE(model.screen(), AppModel::Screen::Workspace);

    signOut.confirm();
    QTRY_COMPARE(model.screen(), AppModel::Screen::SignIn);
    // The unsent messages went with the session, so the count follows down to zero.
    QCOMPARE(signOut.unsentCount(), 0);
}

void TestSettings::signOutWithoutUnsentMessages()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(signedInWith({}));
    SignOutController signOut;
    signOut.setModel(&model);
    QSignalSpy asked(&signOut, &SignOutController::confirmationRequested);
    signOut.request();
    QTRY_COMPARE(model.screen(), AppModel::Screen::SignIn);
    // Checked after the sign-in screen is back, so a question raised at any point on the way would
    // be caught.
    QVERIFY(asked.isEmpty());
}

void TestSettings::secondPressWhileSigningOut()
{
    // Online with a server that takes no frame: the sign-out runs until its watchdog.
    AppModelFixture fixture;
    fixture.transport->refuses = false;
    const ChatState saved = signedInWith({pending(u"p1"_s)});
    FakePeer peer(user(meID));
    peer.conversations = saved.conversations;
    // Without acknowledgements p1 stays in the outbox after connecting, so the count is still 1
    // below.
    peer.acknowledges = false;
    peer.serve(*fixture.transport);
    AppModel &model = fixture.start(saved);
    QTRY_COMPARE(model.session()->status(), ConnectionStatus::online());
    // Held only once online, because the connection's own opening frames have to get through
    // first.
    fixture.transport->connections.last()->holdsSends = true;
    SignOutController signOut;
    signOut.setModel(&model);
    QCOMPARE(signOut.unsentCount(), 1);
    QSignalSpy asked(&signOut, &SignOutController::confirmationRequested);
    QSignalSpy signingOut(&model, &AppModel::isSigningOutChanged);

    signOut.confirm();
    QVERIFY(model.isSigningOut());
    // One message is still unsent, so this press would ask again if the running sign-out were not
    // taken into account; the confirm() after it would start a second one.
    signOut.request();
    signOut.confirm();
    QVERIFY(asked.isEmpty());
    QTRY_VERIFY(!model.isSigningOut());
    // One sign-out: one start, one end.
    QCOMPARE(signingOut.size(), 2);
    QCOMPARE(model.screen(), AppModel::Screen::SignIn);
}

// Each place holds its own theme, dark in the former and light in the current, with the system's
// when neither exists. The theme read thus tells which file was used.
void TestSettings::preferencesFile_data()
{
    QTest::addColumn<bool>("former");
    QTest::addColumn<bool>("current");
    QTest::addColumn<QStringList>("neighbours");
    QTest::addColumn<AppTheme::Choice>("theme");

    QTest::newRow("first start") << false << false << QStringList() << AppTheme::System;
    QTest::newRow("moved from the former place") << true << false << QStringList() << AppTheme::Dark;
    // A leftover lock does not keep the former folder alive, whereas another program's file in the
    // next row does.
    QTest::newRow("moved, with Qt's lock beside it") << true << false << QStringList{u"Quillo.conf.lock"_s}
                                                     << AppTheme::Dark;
    QTest::newRow("moved, another program's file stays") << true << false << QStringList{u"Altro.conf"_s}
                                                         << AppTheme::Dark;
    QTest::newRow("already moved: the former is left alone") << true << true << QStringList() << AppTheme::Light;
}

void TestSettings::preferencesFile()
{
    QFETCH(bool, former);
    QFETCH(bool, current);
    QFETCH(QStringList, neighbours);
    QFETCH(AppTheme::Choice, theme);

    QTemporaryDir config;
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // A failed check returns early, and the guard still restores the variable. One that was unset
    // comes back empty, which the XDG rules treat alike.
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configHome); });

    const QString formerFolder = config.filePath(u"Unknown Organization"_s);
    const QString formerFile = formerFolder + u"/Quillo.conf"_s;
    const QString file = config.filePath(u"Quillo/Quillo.conf"_s);
    QCOMPARE(Preferences::defaultFilePath(), file);
    // The parent folder is created first, as opening a file for writing does not create it. A
    // short write counts as a failure.
    const auto write = [](const QString &path, const QByteArray &text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile written(path);
        return written.open(QIODevice::WriteOnly) && written.write(text) == text.size();
    };
    if (former)
        QVERIFY(write(formerFile, "[General]\nappTheme=dark\nnotificationSound=false\n"));
    for (const QString &neighbour : std::as_const(neighbours))
        QVERIFY(write(formerFolder + u'/' + neighbour, "x"));
    if (current)
        QVERIFY(write(file, "[General]\nappTheme=light\n"));

    {
        // The block ends this object before the file is read again, so that anything written only
        // on destruction is on disk.
        Preferences preferences;
        QCOMPARE(preferences.appTheme(), theme);
        // Only the former file turns the sound off. Moved: false is read. With both files present
        // the default, true, is expected, which shows that the former's values are not merged in.
        QCOMPARE(preferences.notificationSound(), !(former && !current));
        preferences.setNotificationPreview(false);
    }
    // Written where it is read from, and read from there the next time.
    QSettings written(file, QSettings::IniFormat);
    QCOMPARE(written.value(u"notificationPreview"_s).toString(), u"false"_s);
    QCOMPARE(Preferences().notificationPreview(), false);

    const bool moved = former && !current;
    // The former file survives only when a current one was already there: a move takes it away.
    QCOMPARE(QFile::exists(formerFile), former && !moved);
    const bool othersLeft = current || neighbours.contains(u"Altro.conf"_s);
    // The former folder goes once nothing but a lock is left in it. With Altro.conf it stays, and
    // with a current file it stays because its own Quillo.conf was not touched.
    QCOMPARE(QDir(formerFolder).exists(), former && othersLeft);
}

// No GUI application is created, so the tests need no display; the waits still have an event loop
// to run.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
