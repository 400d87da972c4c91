// Opening at login: the autostart file, its Exec line for awkward program paths, an
// entry a desktop tool turned off, and the general settings' switch, which only the
// user's own toggle changes.

#include "AppModelFixture.h"
#include "controllers/GeneralSettingsController.h"
#include "platform/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Status = LoginItem::Status;

namespace {

// What a reader of the file makes of an Exec value, by the desktop-entry rules: the
// escapes of a string value first, then the quoting, then the "%%" field code.
QString readExecArgument(const QString &value)
{
    // The passes have to run in this order, because each undoes one layer of writing. A dollar
    // sign stored as `\\$` becomes `\$` after the first pass and `$` after the second.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is, which also keeps
        // the index within the string.
        if (value.at(i) == u'\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            unescaped += next == u'n' ? u'\n' : next == u't' ? u'\t' : next == u'r' ? u'\r' : next == u's' ? u' ' : next;
        } else {
            unescaped += value.at(i);
        }
    }
    QString argument;
    if (unescaped.startsWith(u'"')) {
        // The loop starts after the opening quote and stops before the closing one. A backslash is
        // skipped and the character after it taken as it stands, so `\"` gives a quote.
        for (qsizetype i = 1; i + 1 < unescaped.size(); ++i) {
            if (unescaped.at(i) == u'\\')
                ++i;
            argument += unescaped.at(i);
        }
    } else {
        argument = unescaped;
    }
    // This comes last and applies to quoted and plain values alike, since field codes are read
    // after the quoting is gone.
    return argument.replace(u"%%"_s, u"%"_s);
}

QString execLine(const QByteArray &entry)
{
    for (const QByteArray &line : entry.split('\n')) {
        // Only the start of a line counts, so "Exec=" inside a path is not taken for the key. The
        // 5 is the length of "Exec=".
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    }
    return {};
}

} // namespace

// The first tests work on real files in temporary folders through `XdgAutostart`. The last two use
// the fixture's fake login item instead, to see exactly what the settings controller asks of it.
class TestAutostart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void execArgument_data();
    void execArgument();
    void fileIsThePresence();
    void replacedWhole();
    void unwritableFolder();
    void turnedOffByADesktopTool_data();
    void turnedOffByADesktopTool();
    void switchFollowsTheUser_data();
    void switchFollowsTheUser();
    void refreshNeverRegisters();
};

void TestAutostart::execArgument_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("written");

    QTest::newRow("plain") << u"/usr/bin/quillo"_s << u"/usr/bin/quillo"_s;
    QTest::newRow("blank") << u"/home/anna/App Quillo/quillo"_s << u"\"/home/anna/App Quillo/quillo\""_s;
    // The literals are escaped once more for C++: four backslashes here are two in the file. Those
    // two become one when the string is read, and that one protects the character after it inside
    // the quotes.
    QTest::newRow("dollar and quote") << u"/opt/$HOME/\"q\""_s << u"\"/opt/\\\\$HOME/\\\\\"q\\\\\"\""_s;
    // One backslash in the path becomes four in the file, doubled once for the quoting and once
    // more for the string value.
    QTest::newRow("backslash") << u"/opt/a\\b/quillo"_s << u"\"/opt/a\\\\\\\\b/quillo\""_s;
    // A percent sign is doubled but does not call for quotes, unlike a blank.
    QTest::newRow("percent") << u"/opt/100%/quillo"_s << u"/opt/100%%/quillo"_s;
    QTest::newRow("line break") << u"/opt/a\nExec=rm/quillo"_s << u"\"/opt/a\\nExec=rm/quillo\""_s;
    QTest::newRow("semicolon and backtick") << u"/opt/a;`id`/quillo"_s << u"\"/opt/a;\\\\`id\\\\`/quillo\""_s;
    QTest::newRow("accented") << u"/home/nicolò/quillo"_s << u"/home/nicolò/quillo"_s;
}

void TestAutostart::execArgument()
{
    QFETCH(QString, program);
    QFETCH(QString, written);

    const QByteArray entry = XdgAutostart::desktopEntry(program);
    QCOMPARE(execLine(entry), written);
    // The expected text is checked against the reader above as well, so a mistake in the table
    // cannot pass just because the program makes the same one.
    QCOMPARE(readExecArgument(written), program);
    // Nothing in the path can add a line, and so a key, to the file.
    QCOMPARE(entry.count('\n'), XdgAutostart::desktopEntry(u"/usr/bin/quillo"_s).count('\n'));
}

void TestAutostart::fileIsThePresence()
{
    QTemporaryDir home;
    // Neither "config" nor "autostart" exists yet, so `setEnabled(true)` has to create the whole
    // path.
    const QString folder = home.filePath(u"config/autostart"_s);
    XdgAutostart autostart(folder, u"/usr/bin/quillo"_s);
    QCOMPARE(autostart.status(), Status::NotRegistered);

    QVERIFY(autostart.setEnabled(true));
    QCOMPARE(autostart.status(), Status::Enabled);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(autostart.filePath()).fileName()});
    QVERIFY(autostart.filePath().endsWith(u".desktop"));
    QFile file(autostart.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(written.startsWith("[Desktop Entry]\nType=Application\n"));
    QVERIFY(written.contains("\nExec=/usr/bin/quillo\n"));
    QVERIFY(written.contains("\nX-GNOME-Autostart-enabled=true\n"));

    QVERIFY(autostart.setEnabled(false));
    QCOMPARE(autostart.status(), Status::NotRegistered);
    QVERIFY(!QFile::exists(autostart.filePath()));
    // Removing what is not there succeeds.
    QVERIFY(autostart.setEnabled(false));
}

void TestAutostart::replacedWhole()
{
    QTemporaryDir folder;
    XdgAutostart autostart(folder.path(), u"/usr/bin/quillo"_s);
    {
        // The inner block closes the file, and so writes its contents out, before `setEnabled`
        // replaces it.
        QFile stale(autostart.filePath());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // The filler is long so that writing over the start of the old file without cutting off
        // the rest would leave a tail of x's and fail the comparison below.
        stale.write(QByteArray(4096, 'x'));
    }
    QVERIFY(autostart.setEnabled(true));
    QFile file(autostart.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), XdgAutostart::desktopEntry(u"/usr/bin/quillo"_s));
    // No temporary file is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestAutostart::unwritableFolder()
{
    QTemporaryDir home;
    // A file where the folder should be: nothing can be registered.
    const QString blocked = home.filePath(u"autostart"_s);
    // Opening for writing creates the empty file, and the temporary object closes it at the end of
    // the line.
    QFile(blocked).open(QIODevice::WriteOnly);
    XdgAutostart autostart(blocked, u"/usr/bin/quillo"_s);
    QVERIFY(!autostart.setEnabled(true));
    QCOMPARE(autostart.status(), Status::NotRegistered);
}

void TestAutostart::turnedOffByADesktopTool_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("on");

    const QByteArray ours = XdgAutostart::desktopEntry(u"/usr/bin/quillo"_s);
    QTest::newRow("our own entry") << ours << true;
    // Appending works because our entry ends with a line break and its last group is still
    // `[Desktop Entry]`, so the new key belongs to that group.
    QTest::newRow("hidden") << ours + "Hidden=true\n" << false;
    QTest::newRow("disabled in GNOME's settings")
        << QByteArray(ours).replace("X-GNOME-Autostart-enabled=true", "X-GNOME-Autostart-enabled=false") << false;
    QTest::newRow("blanks around the equals sign") << ours + "Hidden = true\n" << false;
    QTest::newRow("not hidden") << ours + "Hidden=false\n" << true;
    QTest::newRow("commented out") << ours + "#Hidden=true\n" << true;
    // Keys count only within `[Desktop Entry]`. The same line under an action's group says nothing
    // about the entry itself.
    QTest::newRow("in another group") << ours + "\n[Desktop Action nuovo]\nHidden=true\n" << true;
    // Neither key is present here, and an entry that does not say otherwise is on.
    QTest::newRow("an entry of another tool") << QByteArray("[Desktop Entry]\nType=Application\nExec=quillo\n") << true;
}

void TestAutostart::turnedOffByADesktopTool()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, on);

    QTemporaryDir folder;
    XdgAutostart autostart(folder.path(), u"/usr/bin/quillo"_s);
    {
        QFile file(autostart.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry);
    }
    // An entry that is turned off counts as not registered even though its file exists, so the
    // switch shows what will really happen at login.
    QCOMPARE(autostart.status(), on ? Status::Enabled : Status::NotRegistered);

    // Turning the switch on writes a fresh entry in its place.
    QVERIFY(autostart.setEnabled(true));
    QCOMPARE(autostart.status(), Status::Enabled);
    QFile file(autostart.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), XdgAutostart::desktopEntry(u"/usr/bin/quillo"_s));
}

void TestAutostart::switchFollowsTheUser_data()
{
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<bool>("needsApproval");
    QTest::addColumn<bool>("launches");
    QTest::addColumn<bool>("approval");

    QTest::newRow("registered") << false << false << true << false;
    QTest::newRow("refused: back off") << true << false << false << false;
    QTest::newRow("waiting for approval") << false << true << false << true;
}

void TestAutostart::switchFollowsTheUser()
{
    QFETCH(bool, refuses);
    QFETCH(bool, needsApproval);
    QFETCH(bool, launches);
    QFETCH(bool, approval);

    AppModelFixture fixture;
    fixture.loginItem.refuses = refuses;
    fixture.loginItem.needsApproval = needsApproval;
    GeneralSettingsController settings;
    settings.setModel(&fixture.start());
    // The first refresh comes before the spy is made, so that only signals caused by the toggle
    // are counted.
    settings.refreshLoginItem();
    QSignalSpy changes(&settings, &GeneralSettingsController::loginItemChanged);

    settings.toggleLaunchAtLogin(true);
    // One toggle makes exactly one request, also when it is refused: the controller does not try
    // again by itself.
    QCOMPARE(fixture.loginItem.requests, QList<bool>{true});
    QCOMPARE(settings.launchesAtLogin(), launches);
    QCOMPARE(settings.needsApproval(), approval);
    // Even when nothing changed, the switch hears that it must show the status again.
    QVERIFY(!changes.isEmpty());
}

void TestAutostart::refreshNeverRegisters()
{
    AppModelFixture fixture;
    // The status is changed behind the controller's back, as a desktop tool would do, and only
    // `refreshLoginItem` makes it look again.
    fixture.loginItem.current = Status::Enabled;
    GeneralSettingsController settings;
    settings.setModel(&fixture.start());
    settings.refreshLoginItem();
    QVERIFY(settings.launchesAtLogin());
    fixture.loginItem.current = Status::RequiresApproval;
    settings.refreshLoginItem();
    QVERIFY(!settings.launchesAtLogin());
    QVERIFY(settings.needsApproval());
    fixture.loginItem.current = Status::NotFound;
    settings.refreshLoginItem();
    QVERIFY(!settings.launchesAtLogin());
    QVERIFY(!settings.needsApproval());
    // After three refreshes with three different statuses the login item has still been asked for
    // nothing. Reading the status must not undo a choice made elsewhere.
    QVERIFY(fixture.loginItem.requests.isEmpty());

    // The switch is already off, yet the user's own toggle is passed on as a request.
    settings.toggleLaunchAtLogin(false);
    QCOMPARE(fixture.loginItem.requests, QList<bool>{false});
}

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
