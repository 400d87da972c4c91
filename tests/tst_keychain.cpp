/*
 * Checks that the sign-in token lives in the system keyring, reached through
 * KeychainCredentialVault, both directly and behind a FileSessionStore and a ChatSession. The
 * executable plays two roles: normally it runs the tests, but started with one special argument it
 * makes the same calls without a keyring service and prints the answers. The first test starts
 * that child and compares its printed lines. The other three need a real keyring and are skipped
 * unless QUILLO_TEST_KEYRING is set to private. Entries are kept apart by a random key, so a test
 * that reopens an entry must hold on to its key.
 */
#include "ChatStateFixture.h"
#include "FakePeer.h"
#include "FakeTransport.h"

#include "session/ChatSession.h"
#include "store/FileSessionStore.h"
#include "support/PendingEvents.h"
#include "store/KeychainCredentialVault.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTextStream>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace {

// Never the application's own entry, in case a run reaches a real keyring.
const QString TestService = u"com.vedazave.quillo.tests"_s;
const QUrl Server(u"wss://chat.example.it/ws"_s);
const QString WithoutSecretService = u"--without-secret-service"_s;

// A new random key per call, so that tests and repeated runs do not find each other's entries
// under the shared service name.
QString freshKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Turns an outcome into text, so that a failed QCOMPARE shows a readable word and the child can
// print it.
QString outcomeName(CredentialVault::Outcome outcome)
{
    switch (outcome) {
    case CredentialVault::Outcome::Found:
        return u"Found"_s;
    case CredentialVault::Outcome::NotFound:
        return u"NotFound"_s;
    case CredentialVault::Outcome::Failed:
        return u"Failed"_s;
    }
    // Reached only by a value outside the enumeration; without a default label the compiler can
    // warn when a new outcome is not handled.
    return {};
}

// A file that cannot be opened gives a marker instead of an empty array, so a lost legacy file is
// reported as changed.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// Run in a child whose session bus address leads nowhere: reports, one line each,
// what every call answered.
int reportWithoutSecretService()
{
    QTextStream out(stdout);
    KeychainCredentialVault vault(TestService, freshKey());
    out << "read " << outcomeName(vault.read().outcome) << '\n';
    out << "write " << (vault.write(u"t"_s) ? "stored" : "refused") << '\n';
    // Gives no result to print, so the line after it is the evidence that the call came back.
    vault.remove();
    out << "remove returned\n";

    QTemporaryDir folder;
    const QString credentials = folder.filePath(u"sessione.json"_s);
    FileSessionStore files(QUrl::fromLocalFile(folder.path()),
                           std::make_shared<KeychainCredentialVault>(TestService, freshKey()));
    // With the vault refusing the token, the save as a whole must be refused and leave no file
    // behind, which the next line reports.
    out << "saveCredentials " << (files.saveCredentials({Server, u"t"_s, u"u1"_s}) ? "stored" : "refused") << '\n';
    out << "file " << (QFile::exists(credentials) ? "written" : "absent") << '\n';

    // An older file with the token in it still signs in, and keeps the token.
    const QByteArray legacy = "{\"server\":\"wss://chat.example.it/ws\",\"token\":\"vecchio\",\"userID\":\"u1\"}";
    QFile file(credentials);
    // The code 2 makes the parent's exit code check fail, so a setup problem is not mistaken for
    // an answer of the store.
    if (!file.open(QIODevice::WriteOnly) || file.write(legacy) != legacy.size())
        return 2;
    // Closing flushes the buffered bytes; the store would otherwise read an incomplete file.
    file.close();
    const auto loaded = files.loadCredentials();
    out << "legacy token " << (loaded ? loaded->token : u"absent"_s) << '\n';
    // Loading could not move the token to the keyring, so rewriting the file without it would lose
    // the sign-in.
    out << "legacy file " << (contents(credentials) == legacy ? "kept" : "changed") << '\n';
    return 0;
}

} // namespace

class TestKeychain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A session's loops end through queued events after it is gone.
    void cleanup() { runPendingEvents(); }
    void withoutSecretServiceEveryCallFails();
    void tokenRoundTripsThroughTheKeyring();
    void storeKeepsTheTokenInTheKeyringOnly();
    void sessionRestoresInTheBackground();
};

void TestKeychain::withoutSecretServiceEveryCallFails()
{
    // An empty folder, so the socket path built from it below has nothing listening.
    QTemporaryDir nowhere;
    QProcess child;
    // Starts from the parent's environment and replaces one variable, so the child otherwise runs
    // under the same conditions.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + nowhere.filePath(u"bus"_s));
    child.setProcessEnvironment(environment);
    // Starts this same executable again; the argument makes main call reportWithoutSecretService
    // instead of the tests.
    child.start(QCoreApplication::applicationFilePath(), {WithoutSecretService});
    // Each call waits at most answerTimeout; failing fast, they take far less.
    QVERIFY(child.waitForFinished(5 * 60 * 1000));
    const QString report = QString::fromUtf8(child.readAllStandardOutput());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(QString::fromUtf8(child.readAllStandardError())));
    // The order follows the print statements in reportWithoutSecretService, so a line added there
    // needs its counterpart here.
    QCOMPARE(report.split(u'\n', Qt::SkipEmptyParts),
             (QStringList{u"read Failed"_s, u"write refused"_s, u"remove returned"_s, u"saveCredentials refused"_s,
                          u"file absent"_s, u"legacy token vecchio"_s, u"legacy file kept"_s}));
}

// Follows one entry through its life: absent, written, overwritten, read from a second thread,
// removed, and removed again when already gone.
void TestKeychain::tokenRoundTripsThroughTheKeyring()
{
    if (qEnvironmentVariable("QUILLO_TEST_KEYRING") != u"private")
        QSKIP("needs the private keyring of scripts/with-secret-service");

    KeychainCredentialVault vault(TestService, freshKey());
    QCOMPARE(outcomeName(vault.read().outcome), u"NotFound"_s);
    // The check mark lies outside Latin-1, so this also covers the text encoding on the way in and
    // out.
    QVERIFY(vault.write(u"primo ✓"_s));
    QCOMPARE(vault.read().secret, u"primo ✓"_s);
    QVERIFY(vault.write(u"secondo"_s));

    // From another thread as well: every job runs on the vault's own thread.
    CredentialVault::Reading fromElsewhere;
    QThread *elsewhere = QThread::create([&] { fromElsewhere = vault.read(); });
    elsewhere->start();
    // The lambda writes to a local variable by reference, so the thread must have ended before
    // that variable is read.
    QVERIFY(elsewhere->wait(QDeadlineTimer(5 * 60 * 1000)));
    delete elsewhere;
    QCOMPARE(outcomeName(fromElsewhere.outcome), u"Found"_s);
    QCOMPARE(fromElsewhere.secret, u"secondo"_s);

    vault.remove();
    QCOMPARE(outcomeName(vault.read().outcome), u"NotFound"_s);
    vault.remove();
}

void TestKeychain::storeKeepsTheTokenInTheKeyringOnly()
{
    if (qEnvironmentVariable("QUILLO_TEST_KEYRING") != u"private")
        QSKIP("needs the private keyring of scripts/with-secret-service");

    QTemporaryDir folder;
    // Shared by the vaults below; with a fresh key the second store would look for a different
    // entry.
    const QString key = freshKey();
    const QUrl directory = QUrl::fromLocalFile(folder.path());
    const SessionCredentials credentials{Server, u"token-segreto"_s, u"u1"_s};
    {
        FileSessionStore files(directory, std::make_shared<KeychainCredentialVault>(TestService, key));
        QVERIFY(files.saveCredentials(credentials));
    }
    QVERIFY(!contents(folder.filePath(u"sessione.json"_s)).contains("token"));

    // A later run, on a new queue thread.
    FileSessionStore files(directory, std::make_shared<KeychainCredentialVault>(TestService, key));
    QCOMPARE(files.loadCredentials(), std::optional(credentials));
    files.clearCredentials();
    // A separate vault looks at the entry itself, so this shows that clearCredentials emptied the
    // keyring and not just the folder.
    QCOMPARE(outcomeName(KeychainCredentialVault(TestService, key).read().outcome), u"NotFound"_s);
    QVERIFY(!files.loadCredentials());
}

// Start-up as the desktop program does it: the saved sign-in and chat state are read
// from the folder and the keyring on the store's thread, then taken on this one.
void TestKeychain::sessionRestoresInTheBackground()
{
    if (qEnvironmentVariable("QUILLO_TEST_KEYRING") != u"private")
        QSKIP("needs the private keyring of scripts/with-secret-service");

    using namespace ChatStateFixture;
    QTemporaryDir folder;
    const QString key = freshKey();
    const QUrl directory = QUrl::fromLocalFile(folder.path());
    const ChatState saved = stateWith(1, 40);
    {
        FileSessionStore files(directory, std::make_shared<KeychainCredentialVault>(TestService, key));
        // The user is the same one that saveState gets below and that the peer later answers as.
        QVERIFY(files.saveCredentials({Server, u"token-segreto"_s, meID}));
        files.saveState(saved, meID, ChatSession::savedMessagesLimit);
    }

    const auto store =
        std::make_shared<FileSessionStore>(directory, std::make_shared<KeychainCredentialVault>(TestService, key));
    const auto transport = std::make_shared<FakeTransport>();
    FakePeer peer(user(meID));
    peer.silentFirstReply = true; // the saved state stays as read
    peer.serve(*transport);
    ChatSession session(transport, store, ClientInfo{3, u"1.0"_s, 7, u"PC"_s});

    session.restoreInBackground();
    // The result is taken on this thread through its event loop, which has not run yet, so the
    // session still counts as signed out.
    QVERIFY(session.isRestoring());
    QCOMPARE(session.phase(), SessionPhase::signedOut());
    // QTRY_VERIFY keeps processing events while it waits; a plain wait would block the delivery it
    // is waiting for.
    QTRY_VERIFY(!session.isRestoring());
    QCOMPARE(session.phase(), SessionPhase::signedIn());
    QCOMPARE(session.state(), saved);
    QTRY_COMPARE(transport->connections.size(), 1);
    QTRY_COMPARE(transport->last()->sentTypes(), QStringList{u"resume"_s});
    // The token was saved by an earlier store, so finding it in the resume request proves the
    // whole path from keyring to connection.
    QCOMPARE(transport->last()->sent.first().get<ResumeRequest>().token, u"token-segreto"_s);

    session.stop();
    // Removes the entry from the keyring, which the temporary folder's own clean-up does not
    // reach.
    store->clearCredentials();
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // value(1) gives an empty string when there is no argument, so a normal start goes on to the
    // tests.
    if (application.arguments().value(1) == WithoutSecretService)
        return reportWithoutSecretService();
    TestKeychain test;
    // A hand-written main has to set the source path itself, as QTEST_MAIN would do, for QTest to
    // find test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keychain.moc"
