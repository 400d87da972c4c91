// The session's saves through the file store while the store falls behind: changes that
// keep coming are saved at most saveMaxWait apart, a save waiting for its turn is replaced
// by the newer one, and persistAndFlush leaves the newest state on disk.

#include "AwaitTask.h"
#include "ChatStateFixture.h"
#include "FakePeer.h"
#include "FakeTransport.h"
#include "HeldCredentialVault.h"
#include "ManualClock.h"

#include "session/ChatSession.h"
#include "store/FileSessionStore.h"
#include "support/PendingEvents.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace ChatStateFixture;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

class TestChatSessionSaving : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { runPendingEvents(); }
    void stormThroughAHeldStore();
};

void TestChatSessionSaving::stormThroughAHeldStore()
{
    QTemporaryDir folder;
    const auto vault = std::make_shared<HeldCredentialVault>();
    const auto store = std::make_shared<FileSessionStore>(QUrl::fromLocalFile(folder.path()), vault);
    const auto transport = std::make_shared<FakeTransport>();
    const auto clock = std::make_shared<ManualClock>(); // the 5 s of the maximum wait last 50 ms
    FakePeer peer(user(meID));
    peer.users.append(user(otherID));
    peer.conversations.insert(u"c"_s, conversation(u"c"_s));
    peer.serve(*transport);
    ChatSession session(transport, store, ClientInfo{3, u"1.0"_s, 7, u"PC"_s}, Backoff(), 20s, 15s, false, clock);
    QVERIFY(!AwaitTask::failureOf(session.signIn(u"anna@studio.example"_s, u"pw"_s, QUrl(u"wss://chat.example/ws"_s))));
    const QString path = store->stateFileURL(meID).toLocalFile();
    QTRY_VERIFY(QFile::exists(path)); // the catch-up's save

    // Every write of the file ends in a rename onto it. The temporary file's creation
    // comes in between, or inotify would merge the equal events of one name.
    const int watcher = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(watcher >= 0);
    QVERIFY(::inotify_add_watch(watcher, QFile::encodeName(folder.path()).constData(), IN_CREATE | IN_MOVED_TO)
            >= 0);

    // The store's queue stands still behind a read of the keyring while 10,000 messages
    // arrive, in 2 s with the session saving every 50 ms.
    const auto loading = store->loadSessionInBackground();
    vault->awaitReader();
    for (int batch = 0; batch < 100; ++batch) {
        for (int i = 0; i < 100; ++i)
            transport->last()->deliver(
                ServerFrame::message({peer.post(u"c"_s, otherID, u"n. %1"_s.arg(batch * 100 + i))}));
        QTest::qWait(20);
    }
    QTRY_COMPARE(session.state().messages.value(u"c"_s).constLast().seq, 10000);
    vault->release();
    session.persistAndFlush();

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(WireCoding::decode<ChatState>(file.readAll()),
             session.state().storageSnapshot(ChatSession::savedMessagesLimit));
    // The save that waited through the storm, and the last one when it had begun.
    alignas(inotify_event) char events[64 * 1024];
    int writes = 0;
    for (qsizetype read; (read = ::read(watcher, events, sizeof events)) > 0;) {
        for (qsizetype at = 0; at < read;) {
            const auto *event = reinterpret_cast<const inotify_event *>(events + at);
            writes += (event->mask & IN_MOVED_TO) && QFile::decodeName(event->name) == QFileInfo(path).fileName();
            at += qsizetype(sizeof(inotify_event)) + event->len;
        }
    }
    ::close(watcher);
    QVERIFY2(writes >= 1 && writes <= 2, qPrintable(u"%1 writes"_s.arg(writes)));
    QVERIFY(loading.result());
}

QTEST_GUILESS_MAIN(TestChatSessionSaving)
#include "tst_chatsessionsaving.moc"
