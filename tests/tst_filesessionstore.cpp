/*
 * Exercises a store that keeps a sign-in and one chat state per user in a folder, with the token
 * held apart in a vault. A test drives the store through its public calls, then looks behind it at
 * the bytes and permission bits on disk and at the vault's entry. State saves are queued, so a
 * test reads a state file directly only after flush() or after the store is destroyed. Naming of
 * files is observed through replacements of linkat and rename that record into one list under a
 * mutex, and a full disk is imitated by a process-wide size limit. Opening a second store on the
 * same folder and vault plays the next start of the program.
 */
#include "HeldCredentialVault.h"
#include "InMemoryCredentialVault.h"

#include "store/FileSessionStore.h"
#include "wire/WireCoding.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <limits>
#include <cstdio>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace {

const QUrl Server(u"wss://chat.example.it/ws"_s);
// Saves keep whole runs: these tests are about the files, not the trimming.
constexpr qsizetype AllMessages = std::numeric_limits<qsizetype>::max();
// Plain literals: moc reads "//" inside a raw string as a comment.
const QByteArray SavedSignIn = "{\"server\":\"wss://chat.example.it/ws\",\"userID\":\"u-1\"}";
// The same sign-in with the token still in the file. Both texts are compared byte for byte with
// what is on disk, so the order of the keys and the absence of spaces matter.
const QByteArray LegacySignIn =
    "{\"server\":\"wss://chat.example.it/ws\",\"token\":\"vecchio\",\"userID\":\"u-1\"}";

// Permission bits of the file or folder, set-ID and sticky bits included, or -1 when it cannot be
// examined, which equals no expected mode. A failed comparison prints in decimal, so 0600 shows as
// 384.
int mode(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// The marker returned for a file that cannot be opened keeps that case apart from an empty file,
// which reads as no bytes.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// Replaces whatever the file held. The folder has to exist already, which is why tests run mkpath
// first, and the file is closed on return, so a store that reads it next sees every byte.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A state with one of each kind of record: a user who is also the signed-in one, a conversation, a
// sent message and one still in the outbox. Only the organization varies, so it tells one save
// from another.
ChatState sampleState(const QString &organization)
{
    // The 123 milliseconds make the round trip strict: a coding that kept whole seconds would give
    // back a state that is not equal.
    const QDateTime at(QDate(2024, 5, 1), QTime(10, 20, 30, 123), QTimeZone::utc());
    ChatState state;
    state.me = User{u"u1"_s, u"Anna Rossi"_s, u"anna@example.it"_s, Role::Staff, std::nullopt, true, std::nullopt};
    state.organization = organization;
    state.users.insert(u"u1"_s, *state.me);
    state.conversations.insert(u"c1"_s, Conversation{u"c1"_s, ConversationKind::Direct, u"k1"_s, u"Ditta"_s,
                                                      std::nullopt, 1, std::nullopt, {}, {}, 1});
    state.messages.insert(u"c1"_s, {ChatMessage{u"m1"_s, u"x1"_s, u"c1"_s, 1, u"u1"_s, u"Buongiorno"_s, at,
                                                std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}, 1}});
    state.outbox.append(PendingMessage{u"x2"_s, u"c1"_s, u"non ancora inviato"_s, at, std::nullopt, std::nullopt});
    return state;
}

// Every write that would grow a file fails while this lives, as on a full disk. The
// tests run as root, which permission bits do not stop.
class FailingWrites
{
public:
    FailingWrites()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // Has to come before the limit: by default SIGXFSZ ends the process. With the signal
        // ignored, the write returns an error instead, which is what the store must cope with.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_saved;
        // Only the soft limit drops to zero. The hard one stays, so the destructor may raise the
        // limit again even without privileges.
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    // Undoes the two steps in reverse, so no write can meet the zero limit with the default signal
    // action back in place. The limit covers every thread of the process, so queued saves meant to
    // fail must be flushed before this runs.
    ~FailingWrites()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// Each name a file receives (linked from Qt's unnamed temporary file, or renamed onto
// its target), with the file's mode at that moment.
struct Naming {
    // The target name as passed to the call, decoded but not made absolute.
    QString name;
    int mode;
};
// Guards the list below, since files are named on whichever thread does the writing while the test
// thread clears and reads it.
std::mutex namingMutex;
QList<Naming> namings;

// Runs before the real call, so it sees the mode the file brings to its new name, and an entry
// stands for an attempt, even one the kernel then refuses. A source that cannot be examined is
// left out, but the call still goes ahead.
void recordNaming(const char *from, const char *to)
{
    // stat follows links, so a source given as /proc/self/fd/N yields the mode of the open unnamed
    // file rather than that of the link.
    struct stat status {};
    if (::stat(from, &status) != 0)
        return;
    std::lock_guard lock(namingMutex);
    namings.append({QFile::decodeName(to), int(status.st_mode & 07777)});
}

} // namespace

// Stand in for the C library's own for the whole test binary, Qt included, and pass
// every call on unchanged.
extern "C" int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) noexcept
{
    // recordNaming resolves its path against the working folder, so a call relative to another
    // folder descriptor is passed on without being recorded.
    if (fromFolder == AT_FDCWD && toFolder == AT_FDCWD)
        recordNaming(from, to);
    // Goes to the kernel directly: calling linkat here would call this function again without end.
    // syscall() returns -1 and sets errno on failure, just as callers expect of the library
    // function.
    return int(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

// Same arrangement as linkat. renameat2 with flags 0 acts as a plain rename, replacing an existing
// target, and is there on architectures that have no separate rename call.
extern "C" int rename(const char *from, const char *to) noexcept
{
    recordNaming(from, to);
    return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

// Qt Test runs init() before each test and each data row, so none sees files or a token left by
// another. The functions ending in _data fill the rows of the test they are named after.
class TestFileSessionStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void credentialsRoundTripInOwnerOnlyFolders();
    void fileIsOwnerOnlyWhenItGetsAName_data();
    void fileIsOwnerOnlyWhenItGetsAName();
    void legacyTokenMovesIntoTheVault_data();
    void legacyTokenMovesIntoTheVault();
    void unusableCredentialsLoadAsNothing_data();
    void unusableCredentialsLoadAsNothing();
    void refusedTokenLeavesTheSavedSignInAlone();
    void unwritableFileForgetsTheNewToken();
    void clearCredentialsForgetsBoth();
    void sanitizedFileKey_data();
    void sanitizedFileKey();
    void stateLoadsRightAfterItsSave();
    void sessionLoadsInTheBackground();
    void waitingSaveIsReplacedByTheNewest();
    void clearAfterPendingSavesLeavesNoFile();
    void destroyingTheStoreFinishesQueuedSaves();
    void unreadableStateIsKeptAside_data();
    void unreadableStateIsKeptAside();
    void failedSaveKeepsTheEarlierState();

private:
    // Owns the folder on disk: replacing or destroying it removes everything the test wrote.
    std::unique_ptr<QTemporaryDir> m_root;
    // Shared with the stores, so a test can change its behaviour or read its entry while a store
    // is using it.
    std::shared_ptr<InMemoryCredentialVault> m_vault;
    QString m_folder;

    // Each call opens a fresh store over the same folder and vault. Nothing remembered inside an
    // earlier store can help it, so what it loads must come from the file and the vault.
    std::unique_ptr<FileSessionStore> store()
    {
        return std::make_unique<FileSessionStore>(QUrl::fromLocalFile(m_folder), m_vault);
    }
    // The name is spelled out rather than asked of the store, so renaming the file there makes
    // these tests fail.
    QString credentialsFile() const { return m_folder + u"/sessione.json"_s; }
};

// Assigning the new folder deletes the one of the test before, whose stores were local and are
// gone by then.
void TestFileSessionStore::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_vault = std::make_shared<InMemoryCredentialVault>();
    // Two levels that do not exist yet.
    m_folder = m_root->filePath(u"share/Quillo"_s);
}

void TestFileSessionStore::credentialsRoundTripInOwnerOnlyFolders()
{
    // Qt creates its temporary folder as 0700. Opened to 0755, it would show if the store
    // tightened a folder that it did not create.
    QCOMPARE(::chmod(QFile::encodeName(m_root->path()).constData(), 0755), 0);
    const int rootMode = mode(m_root->path());
    auto files = store();
    // Loading from a folder that does not exist gives nothing and must not create it: even the
    // upper level, share, is still missing afterwards.
    QVERIFY(!files->loadCredentials());
    QVERIFY(!files->loadState(u"u-1"_s));
    QVERIFY(!QFileInfo::exists(m_root->filePath(u"share"_s)));

    // The euro sign and the blank check that a token passes through the vault unchanged.
    const SessionCredentials credentials{Server, u"tok€n segreto"_s, u"u-1"_s};
    QVERIFY(files->saveCredentials(credentials));

    // The file names the server and the user but not the token, which the next check finds in the
    // vault.
    QCOMPARE(contents(credentialsFile()), SavedSignIn);
    QCOMPARE(m_vault->entry(), std::optional(credentials.token));
    QCOMPARE(mode(credentialsFile()), 0600);
    QCOMPARE(mode(m_folder), 0700);
    QCOMPARE(mode(m_root->filePath(u"share"_s)), 0700);
    QCOMPARE(mode(m_root->path()), rootMode);
    QCOMPARE(files->loadCredentials(), std::optional(credentials));
    // A second store on the same folder, as at the next start.
    QCOMPARE(store()->loadCredentials(), std::optional(credentials));
}

void TestFileSessionStore::fileIsOwnerOnlyWhenItGetsAName_data()
{
    QTest::addColumn<bool>("state");
    QTest::newRow("credentials") << false;
    QTest::newRow("chat state") << true;
}

// Checks the mode at the moment of naming, not afterwards: a file named first and restricted later
// would be readable by others for a while, and mode() alone would miss that.
void TestFileSessionStore::fileIsOwnerOnlyWhenItGetsAName()
{
    QFETCH(bool, state);
    // With this mask a file created as 0666 comes out as 0644, so 0600 can only be the store's own
    // doing. The mask belongs to the whole process and is put back once both rounds are written.
    const ::mode_t previousMask = ::umask(022);
    {
        // The lock ends with this block. Held across the saves, it would block rename and linkat,
        // which take the same mutex.
        std::lock_guard lock(namingMutex);
        namings.clear();
    }
    auto files = store();
    for (int round = 0; round < 2; ++round) {
        if (state) {
            files->saveState(sampleState(u"Studio"_s), u"u1"_s, AllMessages);
            // The write is queued, so it has to finish in this round, while the mask above still
            // applies and before the list is examined.
            files->flush();
        } else {
            QVERIFY(files->saveCredentials({Server, u"t"_s, u"u1"_s}));
        }
    }
    ::umask(previousMask);

    std::lock_guard lock(namingMutex);
    // Names elsewhere do not count. The slash keeps out a neighbour whose name merely begins the
    // same, such as Quillo2.
    const auto inFolder = [&](const Naming &naming) { return naming.name.startsWith(m_folder + u'/'); };
    // The first save names a new file, the second replaces it.
    QVERIFY(std::count_if(namings.begin(), namings.end(), inFolder) >= 2);
    // Temporary names inside the folder are held to 0600 as well, not just the final one.
    for (const Naming &naming : std::as_const(namings)) {
        if (inFolder(naming))
            QCOMPARE(naming.mode, 0600);
    }
}

void TestFileSessionStore::legacyTokenMovesIntoTheVault_data()
{
    QTest::addColumn<InMemoryCredentialVault::Behaviour>("behaviour");
    QTest::addColumn<std::optional<QString>>("entry");
    QTest::addColumn<QString>("loadedToken");
    QTest::addColumn<std::optional<QString>>("entryAfter");
    QTest::addColumn<bool>("fileKeepsToken");

    using B = InMemoryCredentialVault::Behaviour;
    // A column takes exactly its declared type, so a bare std::nullopt would not do in the rows.
    const std::optional<QString> none;
    QTest::newRow("moved") << B::Working << none << u"vecchio"_s << std::optional(u"vecchio"_s) << false;
    QTest::newRow("entry wins, file copy dropped")
        << B::Working << std::optional(u"nuovo"_s) << u"nuovo"_s << std::optional(u"nuovo"_s) << false;
    // A locked keyring reads as empty and refuses the write: the file's token stays.
    QTest::newRow("locked keyring") << B::Locked << none << u"vecchio"_s << none << true;
    QTest::newRow("no secret service") << B::Unreachable << none << u"vecchio"_s << none << true;
}

// Starts from a sign-in file that still holds the token. If the vault takes it or already has one,
// the file is rewritten without it; if the vault refuses, the file stays as it was and still
// serves the sign-in.
void TestFileSessionStore::legacyTokenMovesIntoTheVault()
{
    QFETCH(InMemoryCredentialVault::Behaviour, behaviour);
    QFETCH(std::optional<QString>, entry);
    QFETCH(QString, loadedToken);
    QFETCH(std::optional<QString>, entryAfter);
    QFETCH(bool, fileKeepsToken);

    QVERIFY(QDir().mkpath(m_folder));
    put(credentialsFile(), LegacySignIn);
    m_vault->setEntry(entry);
    m_vault->setBehaviour(behaviour);

    const SessionCredentials expected{Server, loadedToken, u"u-1"_s};
    QCOMPARE(store()->loadCredentials(), std::optional(expected));
    // File and entry are checked before the next load: with the vault working again, that load may
    // itself move a token that had to stay in the file.
    m_vault->setBehaviour(InMemoryCredentialVault::Behaviour::Working);
    QCOMPARE(m_vault->entry(), entryAfter);
    QCOMPARE(contents(credentialsFile()),
             fileKeepsToken ? LegacySignIn : SavedSignIn);
    // Only a rewritten file is the store's own work. One left alone keeps the mode that put() gave
    // it.
    if (!fileKeepsToken)
        QCOMPARE(mode(credentialsFile()), 0600);
    // Whichever place holds the token now, the next start must come to the same sign-in.
    QCOMPARE(store()->loadCredentials(), std::optional(expected));
}

// All rows but the first have a token in the vault, so it is the file alone that makes them fail.
void TestFileSessionStore::unusableCredentialsLoadAsNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("withEntry");
    QTest::newRow("no token anywhere") << QByteArray("{\"server\":\"wss://a.it/ws\",\"userID\":\"u\"}") << false;
    QTest::newRow("no userID") << QByteArray("{\"server\":\"wss://a.it/ws\",\"token\":\"t\"}") << true;
    QTest::newRow("userID not a string") << QByteArray("{\"server\":\"wss://a.it/ws\",\"userID\":7}") << true;
    QTest::newRow("server not a URL") << QByteArray("{\"server\":\"wss://a b/ws\",\"userID\":\"u\"}") << true;
    QTest::newRow("server empty") << QByteArray("{\"server\":\"\",\"userID\":\"u\"}") << true;
    // The vault could supply a token here, yet a token of the wrong type in the file still spoils
    // the whole sign-in.
    QTest::newRow("token not a string") << QByteArray("{\"server\":\"wss://a.it/ws\",\"token\":1,\"userID\":\"u\"}")
                                        << true;
    QTest::newRow("cut short") << QByteArray("{\"server\":\"wss://a.it/ws\",\"use") << true;
    // An existing file with no bytes, which is a different case from a missing one.
    QTest::newRow("empty") << QByteArray() << true;
}

void TestFileSessionStore::unusableCredentialsLoadAsNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, withEntry);
    QVERIFY(QDir().mkpath(m_folder));
    put(credentialsFile(), file);
    if (withEntry)
        m_vault->setEntry(u"t"_s);
    QVERIFY(!store()->loadCredentials());
}

// When the vault refuses the new token, the save reports failure and the file is not touched. The
// second sign-in differs in server, token and user, so any mixture of the two would show.
void TestFileSessionStore::refusedTokenLeavesTheSavedSignInAlone()
{
    auto files = store();
    const SessionCredentials first{Server, u"primo"_s, u"u-1"_s};
    QVERIFY(files->saveCredentials(first));
    const QByteArray saved = contents(credentialsFile());

    m_vault->setBehaviour(InMemoryCredentialVault::Behaviour::Locked);
    QVERIFY(!files->saveCredentials({QUrl(u"wss://altro.it/ws"_s), u"secondo"_s, u"u-2"_s}));
    m_vault->setBehaviour(InMemoryCredentialVault::Behaviour::Working);

    QCOMPARE(contents(credentialsFile()), saved);
    QCOMPARE(files->loadCredentials(), std::optional(first));
}

// Here the file is what fails. The earlier sign-in is not brought back: afterwards both the entry
// and the file are gone, so a token can never be paired with another account's file.
void TestFileSessionStore::unwritableFileForgetsTheNewToken()
{
    auto files = store();
    QVERIFY(files->saveCredentials({Server, u"primo"_s, u"u-1"_s}));

    bool saved = true;
    {
        // Lives only for the one save. The checks come after the block, so their own output cannot
        // run into the limit.
        FailingWrites full;
        saved = files->saveCredentials({QUrl(u"wss://altro.it/ws"_s), u"secondo"_s, u"u-2"_s});
    }
    QVERIFY(!saved);
    // Neither the new token with the old account's file, nor anything else.
    QVERIFY(!m_vault->entry());
    QVERIFY(!QFileInfo::exists(credentialsFile()));
    QVERIFY(!files->loadCredentials());
}

void TestFileSessionStore::clearCredentialsForgetsBoth()
{
    auto files = store();
    // Clearing with nothing saved, here and again at the end of the test, must do no harm.
    files->clearCredentials();
    QVERIFY(files->saveCredentials({Server, u"t"_s, u"u-1"_s}));
    files->saveState(sampleState(u"Studio"_s), u"u-1"_s, AllMessages);

    files->clearCredentials();
    QVERIFY(!QFileInfo::exists(credentialsFile()));
    QVERIFY(!m_vault->entry());
    QVERIFY(!files->loadCredentials());
    files->clearCredentials();
    // The user's chat state is not part of the sign-in.
    QCOMPARE(files->loadState(u"u-1"_s), std::optional(sampleState(u"Studio"_s)));
}

// Letters, digits, combining marks and hyphens stay and the rest is dropped. Different keys can
// therefore share a file: "a.b/c" and "a b_c" with a tab and an emoji both end as chat-abc.json.
void TestFileSessionStore::sanitizedFileKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("ascii and hyphen") << u"Utente-42"_s << u"chat-Utente-42.json"_s;
    QTest::newRow("punctuation and slashes") << u"a.b/c"_s << u"chat-abc.json"_s;
    // Without dots and slashes the key cannot lead out of the folder: "../../etc/passwd" becomes
    // "etcpasswd".
    QTest::newRow("climbing out") << u"../../etc/passwd"_s << u"chat-etcpasswd.json"_s;
    QTest::newRow("blanks, underscore, emoji") << u"a b_c\t😀"_s << u"chat-abc.json"_s;
    QTest::newRow("precomposed accent") << u"José"_s << u"chat-José.json"_s;
    // A combining mark is neither letter nor number, and still kept.
    QTest::newRow("combining mark") << u"Jose\u0301"_s << u"chat-Jose\u0301.json"_s;
    QTest::newRow("other scripts") << u"Ελένη-Олег-李"_s << u"chat-Ελένη-Олег-李.json"_s;
    QTest::newRow("other digits") << u"٣٤-४२"_s << u"chat-٣٤-४२.json"_s;
    // These letters take two UTF-16 units each, so a key has to be judged by whole code points.
    // Unit by unit, each half is a surrogate and no letter.
    QTest::newRow("letter outside the BMP") << u"𐐀𝒜x"_s << u"chat-𐐀𝒜x.json"_s;
    QTest::newRow("empty") << QString() << u"chat-.json"_s;
    QTest::newRow("nothing kept") << u"./ .."_s << u"chat-.json"_s;
}

void TestFileSessionStore::sanitizedFileKey()
{
    QFETCH(QString, key);
    QFETCH(QString, fileName);
    const QUrl url = store()->stateFileURL(key);
    QCOMPARE(url.fileName(), fileName);
    // Guards against a name that looks right but lies in another folder.
    QCOMPARE(QFileInfo(url.toLocalFile()).absolutePath(), QFileInfo(m_folder).absoluteFilePath());

    auto files = store();
    files->saveState(sampleState(key), key, AllMessages);
    QCOMPARE(files->loadState(key), std::optional(sampleState(key)));
    QVERIFY(QFileInfo::exists(url.toLocalFile()));
}

void TestFileSessionStore::stateLoadsRightAfterItsSave()
{
    auto files = store();
    QVERIFY(!files->loadState(u"u1"_s));
    // Twenty saves numbered 0 to 19 go in without waiting, and the load must see the last, "Studio
    // 19".
    for (int round = 0; round < 20; ++round)
        files->saveState(sampleState(u"Studio %1"_s.arg(round)), u"u1"_s, AllMessages);
    // No flush: the load waits for the saves queued before it.
    QCOMPARE(files->loadState(u"u1"_s), std::optional(sampleState(u"Studio 19"_s)));
    QCOMPARE(mode(files->stateFileURL(u"u1"_s).toLocalFile()), 0600);

    files->saveState(sampleState(u"Ultimo"_s), u"u1"_s, AllMessages);
    // contents() reads past the store and waits for nothing, so the flush is needed before it.
    files->flush();
    QCOMPARE(WireCoding::decode<ChatState>(contents(files->stateFileURL(u"u1"_s).toLocalFile())),
             sampleState(u"Ultimo"_s));
}

void TestFileSessionStore::sessionLoadsInTheBackground()
{
    auto files = store();
    // result() blocks until the load is done. Without a sign-in there is no session at all, while
    // a sign-in without a state is a session whose state is empty.
    QCOMPARE(files->loadSessionInBackground().result(), std::nullopt);
    const SessionCredentials credentials{Server, u"t"_s, u"u-1"_s};
    QVERIFY(files->saveCredentials(credentials));
    QCOMPARE(files->loadSessionInBackground().result(), std::optional(SavedSession{credentials, std::nullopt}));

    // Read after the saves queued before it, and as loadSession() reads it.
    for (int round = 0; round < 5; ++round)
        files->saveState(sampleState(u"Studio %1"_s.arg(round)), u"u-1"_s, AllMessages);
    const auto loading = files->loadSessionInBackground();
    const SavedSession expected{credentials, sampleState(u"Studio 4"_s)};
    QCOMPARE(loading.result(), std::optional(expected));
    QCOMPARE(files->loadSession(), std::optional(expected));
}

// A storm of saves while the queue is held up: the one waiting save takes each newer
// state in its place, so the file is written once, with the newest.
void TestFileSessionStore::waitingSaveIsReplacedByTheNewest()
{
    const auto vault = std::make_shared<HeldCredentialVault>();
    FileSessionStore files(QUrl::fromLocalFile(m_folder), vault);
    QVERIFY(files.saveCredentials({Server, u"t"_s, u"u1"_s}));
    const QString path = files.stateFileURL(u"u1"_s).toLocalFile();
    const auto loading = files.loadSessionInBackground();
    // The load has to be holding up the queue before the first save. Otherwise that save could be
    // written on its own and the count below would be 2.
    vault->awaitReader();
    {
        std::lock_guard lock(namingMutex);
        namings.clear();
    }

    ChatState state = sampleState(u"0"_s);
    // The same object is altered after every save, so a waiting save must not depend on the caller
    // leaving its state alone.
    for (int change = 1; change <= 10000; ++change) {
        state.organization = QString::number(change);
        state.messages[u"c1"_s][0].text = u"Buongiorno %1"_s.arg(change);
        files.saveState(state, u"u1"_s, AllMessages);
    }
    // Must come before the flush, which would otherwise wait for a queue that is still held up.
    vault->release();
    files.flush();

    int writes = 0;
    {
        std::lock_guard lock(namingMutex);
        // Counts just the final name, so a temporary name given on the way does not add to the
        // writes.
        writes = int(std::count_if(namings.cbegin(), namings.cend(),
                                   [&](const Naming &naming) { return naming.name == path; }));
    }
    QCOMPARE(writes, 1);
    QCOMPARE(WireCoding::decode<ChatState>(contents(path)), state);
    QVERIFY(loading.result());
}

void TestFileSessionStore::clearAfterPendingSavesLeavesNoFile()
{
    auto files = store();
    files->clearState(u"u1"_s);
    for (int round = 0; round < 20; ++round)
        files->saveState(sampleState(u"Studio %1"_s.arg(round)), u"u1"_s, AllMessages);
    files->saveState(sampleState(u"Altro"_s), u"u2"_s, AllMessages);
    // Comes after queued saves of the same user, none of which may write the file again later. The
    // save for u2 in between must survive.
    files->clearState(u"u1"_s);

    // No flush before this check: the file has to be gone once clearState returns.
    QVERIFY(!QFileInfo::exists(files->stateFileURL(u"u1"_s).toLocalFile()));
    QVERIFY(!files->loadState(u"u1"_s));
    QCOMPARE(files->loadState(u"u2"_s), std::optional(sampleState(u"Altro"_s)));
}

void TestFileSessionStore::destroyingTheStoreFinishesQueuedSaves()
{
    auto files = store();
    // Asked for now, as the store no longer exists when the file is read.
    const QString path = files->stateFileURL(u"u1"_s).toLocalFile();
    for (int round = 0; round < 20; ++round)
        files->saveState(sampleState(u"Studio %1"_s.arg(round)), u"u1"_s, AllMessages);
    // The destructor must write what is still queued, since nothing was flushed.
    files.reset();
    QCOMPARE(WireCoding::decode<ChatState>(contents(path)), sampleState(u"Studio 19"_s));
}

void TestFileSessionStore::unreadableStateIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("stored");
    const QByteArray complete = WireCoding::encode(sampleState(u"Studio"_s));
    QTest::newRow("cut short") << complete.left(complete.size() / 2);
    // The length is given because the text begins with a NUL, where a plain literal would end.
    QTest::newRow("not JSON") << QByteArray("\x00\xff garbage", 10);
    // Well-formed JSON, but with an object where the outbox list belongs.
    QTest::newRow("wrong shape") << QByteArray("{\"outbox\":{\"x\":1}}");
    QTest::newRow("empty") << QByteArray();
}

void TestFileSessionStore::unreadableStateIsKeptAside()
{
    QFETCH(QByteArray, stored);
    auto files = store();
    QVERIFY(QDir().mkpath(m_folder));
    const QString path = files->stateFileURL(u"u1"_s).toLocalFile();
    put(path, stored);

    // Loading gives nothing and also moves the file out of the way, so the next save cannot
    // overwrite what might still be recovered by hand.
    QVERIFY(!files->loadState(u"u1"_s));
    QVERIFY(!QFileInfo::exists(path));
    files->saveState(sampleState(u"Nuovo"_s), u"u1"_s, AllMessages);
    QCOMPARE(files->loadState(u"u1"_s), std::optional(sampleState(u"Nuovo"_s)));

    const QStringList aside = QDir(m_folder).entryList({u"chat-u1.json.illeggibile-*"_s}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    // Set aside byte for byte, with no attempt to repair it.
    QCOMPARE(contents(QDir(m_folder).filePath(aside.first())), stored);

    // A second unreadable file in the same second gets a name of its own.
    put(path, stored);
    QVERIFY(!files->loadState(u"u1"_s));
    QCOMPARE(QDir(m_folder).entryList({u"chat-u1.json.illeggibile-*"_s}, QDir::Files).size(), 2);
}

void TestFileSessionStore::failedSaveKeepsTheEarlierState()
{
    auto files = store();
    files->saveState(sampleState(u"Prima"_s), u"u1"_s, AllMessages);
    // Puts the first state on disk before the limit drops. Still queued, it could fail along with
    // the second.
    files->flush();
    {
        FailingWrites full;
        files->saveState(sampleState(u"Dopo"_s), u"u1"_s, AllMessages);
        // Forces the failing write to happen while the limit holds. After the block it would
        // succeed.
        files->flush();
    }
    QCOMPARE(files->loadState(u"u1"_s), std::optional(sampleState(u"Prima"_s)));
    // The exact list also shows that the failed save left no half-written file under another name.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{u"chat-u1.json"_s});
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is declared in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestFileSessionStore)
#include "tst_filesessionstore.moc"
