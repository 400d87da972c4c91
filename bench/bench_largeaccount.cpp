// A large account through ChatSession and the file store: 1,000 conversations with
// 200 cached messages restored at start, and saves while each conversation holds 300.
// Prints how long the UI thread and the store's thread work, against a bare
// QJsonDocument parse of the same bytes, and the memory the restored state holds.
//
// The program builds against older cores as well, so that one run can set today's
// figures beside earlier ones (see bench/side-by-side).

#include "SampleTexts.h"
#include "Timing.h"

#include "session/ChatSession.h"
#include "store/CredentialVault.h"
#include "store/FileSessionStore.h"
#include "support/ChatError.h"
#include "support/Identifier.h"
#include "transport/ChatTransport.h"
#include "wire/WireCoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace SampleTexts;
using namespace Timing;

namespace {

// Builds a synthetic account in memory, writes it to a temporary folder, and times sessions that
// load it and save it again. Each measure makes its own account and opens new stores over that
// folder, so a session starts from what lies on disk. The restore and save measures run in this
// process and report medians; the memory measure starts the same program again and reads three
// numbers from its output. The folder is deleted with its SavedAccount, which has to outlive the
// stores and child processes using it.
constexpr int conversationCount = 1000;
constexpr int restoredPerConversation = 200;
constexpr int heldBeforeSave = 300;
constexpr int repetitions = 5;
// The signed-in user of every generated state, and so the key of its file.
const QString userKey = makeID();
const QUrl serverAddress(u"wss://chat.example.it/ws"_s);
const QString memoryOption = u"--memory"_s;

// Answers each read with the same token and discards what is written, so a new store over the same
// folder finds its token although it never saw the vault used when the account was saved.
class MemoryVault final : public CredentialVault
{
public:
    Reading read() override { return {Outcome::Found, u"token"_s}; }
    bool write(const QString &) override { return true; }
    void remove() override {}
};

// Never connects: the loop a restore starts waits for its backoff meanwhile.
class NowhereTransport final : public ChatTransport
{
public:
    QCoro::Task<std::shared_ptr<TransportConnection>> connect(QUrl) override
    {
        // The co_return after the throw never runs, but its presence makes this a coroutine: the
        // exception is kept in the returned task and reaches whoever awaits it. Without it the
        // throw would leave connect() directly, at the call.
        throw ChatError::unreachable();
        co_return std::shared_ptr<TransportConnection>();
    }
};

// Every fifth message a reply, every seventh with a reaction, every eleventh edited.
ChatMessage message(const QString &conversationID, const QList<QString> &members, qint64 seq)
{
    // Needs at least two members, since a reaction takes the first two. The rules overlap: seq 35
    // is a reply with a reaction, 55 an edited reply, 77 edited with a reaction.
    ChatMessage made;
    made.id = makeID();
    made.clientID = makeID();
    made.conversationID = conversationID;
    made.seq = seq;
    made.authorID = members.at(randomness().bounded(int(members.size())));
    made.text = sentence(10 + randomness().bounded(70));
    made.sentAt = moment(seq * 61000);
    if (seq % 5 == 0) {
        made.replyToSeq = seq - 1;
        made.reply = QuotedMessage{seq - 1, members.first(), sentence(30), false};
    }
    if (seq % 7 == 0) {
        made.reactions = {Reaction{u"👍"_s, {members.at(0), members.at(1)}}};
        made.revision = 1;
    }
    if (seq % 11 == 0)
        made.editedAt = moment(seq * 61000 + 5000);
    return made;
}

ChatState largeState(int perConversation)
{
    ChatState state;
    QList<User> users;
    for (int i = 0; i < 60; ++i)
        users.append(User{makeID(), sentence(14), u"persona%1@example.it"_s.arg(i), i < 12 ? Role::Staff : Role::Client,
                          std::nullopt, i == 0, std::nullopt});
    // Replaced before the copies below, so that state.me and the key in state.users agree with the
    // userKey that names the file; done later, both would keep the old id.
    users.first().id = userKey;
    state.me = users.first();
    state.organization = u"Studio Bianchi & Associati"_s;
    for (const User &user : users)
        state.users.insert(user.id, user);
    for (int i = 0; i < conversationCount; ++i) {
        const QString id = makeID();
        // Two neighbouring staff and one client, never the same person twice: i = 0 gives users 0,
        // 1 and 12, i = 11 gives 11, 0 and 23, and i = 47 gives 11, 0 and 59.
        const QList<QString> members{users.at(i % 12).id, users.at((i + 1) % 12).id, users.at(12 + i % 48).id};
        Conversation conversation;
        conversation.id = id;
        conversation.kind = i % 10 == 0 ? ConversationKind::Group : ConversationKind::Direct;
        conversation.title = sentence(18);
        if (conversation.kind == ConversationKind::Group)
            conversation.memberIDs = members;
        QList<ChatMessage> messages;
        for (qint64 seq = 1; seq <= perConversation; ++seq)
            messages.append(message(id, members, seq));
        conversation.lastSeq = perConversation;
        conversation.lastMessage = messages.constLast();
        conversation.revision = 1;
        for (const QString &member : members) {
            conversation.reads.insert(member, perConversation - 2);
            conversation.delivered.insert(member, perConversation);
        }
        state.conversations.insert(id, conversation);
        state.messages.insert(id, messages);
        state.revisions.insert(id, 1);
    }
    return state;
}

// A folder holding a saved sign-in and a saved state, as a previous run leaves them.
struct SavedAccount {
    QTemporaryDir folder;
    QByteArray stored;

    explicit SavedAccount(const ChatState &state)
    {
        // Serves to save the sign-in and to name the state file. The state is written directly, so
        // the file holds precisely the bytes in stored, and the QFile closes with the constructor,
        // before store() can be called.
        FileSessionStore files(QUrl::fromLocalFile(folder.path()), std::make_shared<MemoryVault>());
        files.saveCredentials(SessionCredentials{serverAddress, u"token"_s, userKey});
        stored = WireCoding::encode(state);
        QFile file(files.stateFileURL(userKey).toLocalFile());
        if (!file.open(QIODevice::WriteOnly) || file.write(stored) != stored.size())
            qFatal("cannot write the saved state");
    }

    std::shared_ptr<FileSessionStore> store() const
    {
        return std::make_shared<FileSessionStore>(QUrl::fromLocalFile(folder.path()), std::make_shared<MemoryVault>());
    }
};

// Whether this build has the background restore; the code using it is a template on
// the session's type, so older builds compile without it.
template<typename Session>
constexpr bool restoresInBackground = requires(Session &session) {
    session.restoreInBackground();
    session.isRestoring();
};

std::unique_ptr<ChatSession> newSession(std::shared_ptr<FileSessionStore> store)
{
    return std::make_unique<ChatSession>(std::make_shared<NowhereTransport>(), std::move(store),
                                         ClientInfo{3, u"1.0"_s, 1, u"PC"_s});
}

void line(const char *what, double value, const char *unit, const char *goal = "")
{
    std::printf("  %-62s %10.2f %s %s\n", what, value, unit, goal);
}

// Timed results are added here because a volatile write can't be optimised away, which keeps the
// work behind it too. Spelled out as sink = sink + x since C++20 deprecates compound assignment to
// a volatile.
volatile qsizetype sink = 0;

// The UI thread's own time (its CPU time, which other processes cannot stretch) in the
// longest turn of its event loop while the session restores in the background.
qint64 threadNanoseconds()
{
    // Counts the calling thread only, so two readings may be subtracted only when both come from
    // one thread. 2 s and 5 ns give 2,000,000,005; the cast makes the multiplication 64-bit.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Takes the call that starts the restore as the first turn, then measures each processEvents call
// and keeps the maximum, in milliseconds. One such call may deliver several events, so the result
// bounds the longest single handler from above.
template<typename Session>
double longestTurnWhileRestoring(Session &session)
{
    qint64 start = threadNanoseconds();
    session.restoreInBackground();
    qint64 longest = threadNanoseconds() - start;
    while (session.isRestoring()) {
        start = threadNanoseconds();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        longest = std::max(longest, threadNanoseconds() - start);
    }
    return double(longest) / 1e6;
}

template<typename Session = ChatSession>
void measureRestore()
{
    const SavedAccount account(largeState(restoredPerConversation));
    std::printf("Restore of %d conversations x %d messages: stored form %.1f MiB\n", conversationCount,
                restoredPerConversation, account.stored.size() / 1048576.0);

    std::vector<double> bare, restore, stalls;
    for (int i = 0; i < repetitions; ++i) {
        bare.push_back(millisecondsOf([&] { sink = sink + QJsonDocument::fromJson(account.stored).object().size(); }));
        auto session = newSession(account.store());
        restore.push_back(millisecondsOf([&] { session->restore(); }));
        // A restore that failed would be quick and look like a good figure, so a wrong count ends
        // the program.
        if (session->state().messages.size() != conversationCount)
            qFatal("the restore lost conversations");
        if constexpr (restoresInBackground<Session>) {
            // Typed with Session, not auto: the expressions have to depend on the template
            // parameter for the discarded branch to compile in a build that lacks these methods.
            std::unique_ptr<Session> background = newSession(account.store());
            stalls.push_back(longestTurnWhileRestoring(*background));
            if (background->state() != session->state())
                qFatal("the background restore read another state");
        }
    }
    line("bare QJsonDocument::fromJson of the file", median(bare), "ms");
    line("restore() on the UI thread", median(restore), "ms");
    line("  restore() / bare parse", median(restore) / median(bare), "", "(goal <= 0.5)");
    if (!stalls.empty())
        line("restoreInBackground(): longest turn of the UI thread (its CPU time)", median(stalls), "ms");
}

void measureSave()
{
    const SavedAccount account(largeState(heldBeforeSave));
    // Kept here as well as in the session, because flush() has to act on the very store that
    // receives the session's save.
    auto store = account.store();
    auto session = newSession(store);
    session->restore();
    const QString path = store->stateFileURL(userKey).toLocalFile();
    std::printf("\nSaves while %d conversations hold %d messages each (%.1f MiB untrimmed)\n", conversationCount,
                heldBeforeSave, account.stored.size() / 1048576.0);

    std::vector<double> uiThread, whole, bare, encode, documentToJson;
    QByteArray written;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        session->persistNow();
        // The timer runs on without a restart, so whole includes this part: 1.5 ms here and 80 ms
        // after flush() mean 80 ms in all, not 81.5.
        uiThread.push_back(double(timer.nsecsElapsed()) / 1e6);
        store->flush();
        whole.push_back(double(timer.nsecsElapsed()) / 1e6);

        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no saved file");
        written = file.readAll();
        bare.push_back(millisecondsOf([&] { sink = sink + QJsonDocument::fromJson(written).object().size(); }));
    }
    const ChatState &held = session->state();
    // Parsed once outside the timers, so documentToJson covers writing alone, as encode does for
    // the state in memory.
    const QJsonDocument document = QJsonDocument::fromJson(account.stored);
    for (int i = 0; i < repetitions; ++i) {
        encode.push_back(millisecondsOf([&] { sink = sink + WireCoding::encode(held).size(); }));
        documentToJson.push_back(
            millisecondsOf([&] { sink = sink + document.toJson(QJsonDocument::Compact).size(); }));
    }
    std::printf("  saved file: %.1f MiB\n", written.size() / 1048576.0);
    line("persistNow() on the UI thread", median(uiThread), "ms", "(goal <= 2 ms)");
    line("the save's whole work (persistNow + flush)", median(whole), "ms");
    line("bare QJsonDocument::fromJson of the saved file", median(bare), "ms");
    line("  the save's work / bare parse", median(whole) / median(bare), "", "(goal <= 1)");
    line("encoding the 1000 x 300 state (WireCoding::encode)", median(encode), "ms");
    line("QJsonDocument::toJson of the same data", median(documentToJson), "ms");
    line("  toJson / encode", median(documentToJson) / median(encode), "", "(goal >= 3)");
}

qint64 residentBytes()
{
    QFile status(u"/proc/self/statm"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The second number in statm is the resident page count, taken at 4096 bytes a page: 1200
    // pages give 4,915,200 bytes. A file that can't be opened gives 0.
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.value(1).toLongLong() * 4096;
}

// In a process of its own, so that nothing else the benchmark allocated counts.
template<typename Session = ChatSession>
int reportMemory(const QString &folder, bool inBackground)
{
    // Finds the account by the folder alone. This process generated a userKey of its own at start,
    // which isn't the parent's and can't serve to look up the state file.
    auto store = std::make_shared<FileSessionStore>(QUrl::fromLocalFile(folder), std::make_shared<MemoryVault>());
    std::unique_ptr<Session> session = newSession(store);
    // Taken once the store and session exist, so the differences below show what the restore adds.
    const qint64 before = residentBytes();
    // When the background restore is asked for and this build has none, neither branch restores.
    // The count printed below then differs from conversationCount, which is how measureMemory
    // learns of it.
    if constexpr (restoresInBackground<Session>) {
        if (inBackground) {
            session->restoreInBackground();
            while (session->isRestoring())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }
    if (!inBackground)
        session->restore();
    const qint64 held = residentBytes() - before;
    // What the allocator still keeps of memory already freed goes back first.
    malloc_trim(0);
    const qint64 trimmed = residentBytes() - before;
    // measureMemory splits this line on single spaces and reads it by position: conversations,
    // bytes held, bytes after the trim. Other text on standard output in this mode would shift the
    // figures.
    std::printf("%lld %lld %lld\n", static_cast<long long>(session->state().messages.size()),
                static_cast<long long>(held), static_cast<long long>(trimmed));
    return 0;
}

void measureMemory()
{
    const SavedAccount account(largeState(restoredPerConversation));
    std::printf("\nResident memory held by a restored state of %.1f MiB stored (a fresh process each)\n",
                account.stored.size() / 1048576.0);
    for (const bool background : {false, true}) {
        QProcess child;
        QStringList arguments{memoryOption, account.folder.path()};
        if (background)
            arguments.append(u"background"_s);
        // Runs this same program; the first argument sends main straight to reportMemory. Each
        // child is waited for inside the loop, while account still keeps the folder in place.
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(10 * 60 * 1000) || child.exitCode() != 0)
            qFatal("the memory run failed");
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.value(0).toInt() != conversationCount) {
            std::printf("  (no background restore in this build)\n");
            continue;
        }
        const auto report = [&](const char *what, double held) {
            std::printf("  %-62s %10.1f MiB = %.2f x stored (goal <= 2)\n", what, held / 1048576.0,
                        held / double(account.stored.size()));
        };
        report(background ? "after restoreInBackground()" : "after restore()", figures.value(1).toDouble());
        report("  and malloc_trim(0)", figures.value(2).toDouble());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // Has to come before the measures, or each child would run the whole benchmark and start
    // children of its own. value() gives an empty string for a missing argument, so a plain run
    // passes on.
    if (arguments.value(1) == memoryOption)
        return reportMemory(arguments.value(2), arguments.value(3) == u"background");
    measureRestore();
    measureSave();
    measureMemory();
    return 0;
}
