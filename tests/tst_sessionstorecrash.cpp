#include "InMemoryCredentialVault.h"

#include "store/FileSessionStore.h"
#include "wire/DecodingError.h"
#include "wire/WireCoding.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SaveBurst = u"--save-burst"_s;
// Saves keep whole runs: these tests are about the files, not the trimming.
constexpr qsizetype AllMessages = std::numeric_limits<qsizetype>::max();
constexpr int Rounds = 10;
constexpr int LongestWaitMilliseconds = 60 * 1000;

// A state of about a megabyte, so that a write takes long enough to be cut into;
// its number is its organisation's name.
ChatState burstState(qint64 number)
{
    static const ChatState base = [] {
        const QDateTime at(QDate(2024, 5, 1), QTime(9, 0), QTimeZone::utc());
        ChatState state;
        state.me = User{u"u1"_s, u"Anna Rossi"_s, std::nullopt, Role::Staff, std::nullopt, false, std::nullopt};
        state.users.insert(u"u1"_s, *state.me);
        QList<ChatMessage> messages;
        for (qint64 seq = 1; seq <= 3000; ++seq)
            messages.append(ChatMessage{u"m%1"_s.arg(seq), u"x%1"_s.arg(seq), u"c1"_s, seq, u"u1"_s,
                                        u"Messaggio %1 "_s.arg(seq).repeated(20), at.addSecs(seq), std::nullopt,
                                        std::nullopt, std::nullopt, std::nullopt, {}, 0});
        state.conversations.insert(u"c1"_s, Conversation{u"c1"_s, ConversationKind::Direct, u"k1"_s, u"Ditta"_s,
                                                          std::nullopt, 3000, std::nullopt, {}, {}, 0});
        state.messages.insert(u"c1"_s, messages);
        return state;
    }();
    ChatState state = base;
    state.organization = QString::number(number);
    return state;
}

// The child: saves states numbered from `first` on, one after another, saying on
// stdout when each save starts and when it is on disk, until it is killed.
int saveBurst(const QString &folder, qint64 first)
{
    FileSessionStore files(QUrl::fromLocalFile(folder), std::make_shared<InMemoryCredentialVault>());
    for (qint64 number = first; number < first + 100000; ++number) {
        std::printf("saving %lld\n", static_cast<long long>(number));
        std::fflush(stdout);
        files.saveState(burstState(number), u"u1"_s, AllMessages);
        files.flush();
        std::printf("saved %lld\n", static_cast<long long>(number));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

class TestSessionStoreCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedBurstLeavesACompleteState();
};

void TestSessionStoreCrash::killedBurstLeavesACompleteState()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"chat-u1.json"_s);
    qint64 next = 1;
    int interrupted = 0;

    // Kills land on a change in the folder, where a write is in progress.
    const int watcher = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(watcher >= 0);
    QVERIFY(::inotify_add_watch(watcher, QFile::encodeName(folder.path()).constData(),
                                IN_OPEN | IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_CLOSE_WRITE)
            >= 0);
    alignas(inotify_event) char events[64 * 1024];
    const auto nextChange = [&] {
        pollfd ready{watcher, POLLIN, 0};
        return ::poll(&ready, 1, LongestWaitMilliseconds) == 1 && ::read(watcher, events, sizeof events) > 0;
    };

    for (int round = 0; round < Rounds; ++round) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {SaveBurst, folder.path(), QString::number(next)});
        QVERIFY(child.waitForStarted());
        // Once the burst is under way, at the first, second, ... change that follows.
        QByteArray said;
        while (!said.contains("saved")) {
            QVERIFY2(child.waitForReadyRead(LongestWaitMilliseconds), "the child saved nothing");
            said += child.readAllStandardOutput();
        }
        while (::read(watcher, events, sizeof events) > 0) {
        }
        for (int changes = QRandomGenerator::global()->bounded(1, 8); changes > 0; --changes)
            QVERIFY(nextChange());
        child.kill();
        QVERIFY(child.waitForFinished(LongestWaitMilliseconds));
        said += child.readAllStandardOutput();

        const QList<QByteArray> lines = said.trimmed().split('\n');
        qint64 lastSaved = 0;
        for (const QByteArray &line : lines) {
            if (line.startsWith("saved "))
                lastSaved = line.mid(6).toLongLong();
        }
        if (lines.last().startsWith("saving "))
            ++interrupted;

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        ChatState onDisk;
        try {
            onDisk = WireCoding::decode<ChatState>(file.readAll());
        } catch (const DecodingError &error) {
            QFAIL(qPrintable(u"torn state file after round %1: %2"_s.arg(round).arg(error.description())));
        }
        // The last complete save, or the one under way if it got to its end.
        const qint64 number = onDisk.organization.toLongLong();
        QVERIFY2(number == lastSaved || number == lastSaved + 1,
                 qPrintable(u"state %1 on disk, last saved %2"_s.arg(number).arg(lastSaved)));
        QCOMPARE(onDisk, burstState(number));
        next = lastSaved + 2;
    }
    ::close(watcher);
    // The kills did land in the middle of saves.
    QVERIFY(interrupted > 0);
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.value(1) == SaveBurst)
        return saveBurst(arguments.value(2), arguments.value(3).toLongLong());
    TestSessionStoreCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sessionstorecrash.moc"
