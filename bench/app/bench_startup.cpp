// How fast the program shows its window, and how much memory it then holds, beside a
// minimal Qt Quick window built here: signed out, and restoring a saved sign-in with
// 1,000 conversations of 200 messages. Run it on a display, with a Secret Service:
//   xvfb-run -a scripts/with-secret-service build/bench/bench_startup
// Every figure is the median of several runs, the three programs taking turns.

#include "QuilloApp.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"
#include "store/FileSessionStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rounds = 5;
constexpr int conversationCount = 1000;
constexpr int messagesPerConversation = 200;
constexpr auto settleTime = std::chrono::seconds(5);

qint64 monotonicMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 residentKilobytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// The child's side: tells the driver when the first frame is up, and the memory held
// once the program has settled, then ends.
void report(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        static bool reported = false;
        if (std::exchange(reported, true))
            return;
        std::printf("frame %lld\n", monotonicMilliseconds());
        std::fflush(stdout);
        QTimer::singleShot(settleTime, [] {
            std::printf("rss %lld\n", residentKilobytes());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    });
}

int runQuillo(int argc, char *argv[])
{
    QuilloApp::prepareApplication();
    QApplication application(argc, argv);
    QuilloApp app({{}, false});
    app.start();
    report(app.windows()->mainWindow());
    return application.exec();
}

int runMinimal(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow { width: 1100; height: 720; visible: true\n"
                      "  Text { anchors.centerIn: parent; text: \"Quillo\" } }",
                      QUrl());
    std::unique_ptr<QObject> window(component.create());
    report(qobject_cast<QQuickWindow *>(window.get()));
    return application.exec();
}

// A saved sign-in with a large chat state, written as the program writes it.
void writeLargeAccount(const QString &home)
{
    qputenv("XDG_DATA_HOME", (home + u"/.local/share"_s).toUtf8());
    FileSessionStore store(FileSessionStore::defaultDirectory());
    ChatState state;
    User me;
    me.id = u"u-staff"_s;
    me.name = u"Giulia Conti"_s;
    state.me = me;
    state.organization = u"Orvel"_s;
    state.users.insert(me.id, me);
    QRandomGenerator random(7);
    for (int c = 0; c < conversationCount; ++c) {
        Conversation conversation;
        conversation.id = u"c-%1"_s.arg(c);
        conversation.title = u"Cliente %1"_s.arg(c);
        conversation.lastSeq = messagesPerConversation;
        conversation.reads.insert(me.id, messagesPerConversation);
        QList<ChatMessage> messages;
        for (int seq = 1; seq <= messagesPerConversation; ++seq) {
            ChatMessage message;
            message.id = u"m-%1-%2"_s.arg(c).arg(seq);
            message.clientID = QUuid::createUuid().toString(QUuid::WithoutBraces);
            message.conversationID = conversation.id;
            message.seq = seq;
            message.authorID = seq % 2 ? me.id : u"u-client-%1"_s.arg(c % 50);
            message.text = u"Messaggio %1 sulla fattura del mese, con qualche parola in più"_s.arg(random.generate());
            message.sentAt = QDateTime::fromMSecsSinceEpoch(1760000000000 + seq * 60000, Qt::UTC);
            messages.append(message);
        }
        conversation.lastMessage = messages.constLast();
        state.conversations.insert(conversation.id, conversation);
        state.messages.insert(conversation.id, messages);
    }
    store.saveCredentials({QUrl(u"wss://127.0.0.1:9/ws"_s), u"token"_s, me.id});
    store.saveState(state, me.id, ChatSession::savedMessagesLimit);
    store.flush();
}

struct Run {
    qint64 firstFrame = 0;
    qint64 rss = 0;
};

Run runChild(const QString &mode, const QString &home)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 started = monotonicMilliseconds();
    child.start(QCoreApplication::applicationFilePath(), {u"--child"_s, mode});
    child.waitForFinished(120000);
    Run run;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("frame "))
            run.firstFrame = line.mid(6).toLongLong() - started;
        else if (line.startsWith("rss "))
            run.rss = line.mid(4).toLongLong();
    }
    return run;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

int drive(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir signedOut;
    QTemporaryDir large;
    writeLargeAccount(large.path());

    const QList<std::pair<QString, QString>> programs{
        {u"minimal"_s, signedOut.path()}, {u"quillo"_s, signedOut.path()}, {u"quillo"_s, large.path()}};
    const QStringList names{u"minimal Qt Quick window"_s, u"quillo, signed out"_s,
                            u"quillo, restoring 1,000 x 200"_s};
    QList<QList<qint64>> frames(3), memory(3);
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < programs.size(); ++i) {
            const Run run = runChild(programs.at(i).first, programs.at(i).second);
            frames[i].append(run.firstFrame);
            memory[i].append(run.rss);
        }
    }
    const double baseFrame = double(median(frames[0]));
    const double baseMemory = double(median(memory[0]));
    std::printf("%-32s %12s %8s %12s %8s\n", "program", "first frame", "ratio", "RSS after 5s", "ratio");
    for (int i = 0; i < programs.size(); ++i) {
        std::printf("%-32s %9lld ms %8.2f %9lld MiB %8.2f\n", qPrintable(names.at(i)), median(frames[i]),
                    double(median(frames[i])) / baseFrame, median(memory[i]) / 1024,
                    double(median(memory[i])) / baseMemory);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return qstrcmp(argv[2], "minimal") == 0 ? runMinimal(argc, argv) : runQuillo(argc, argv);
    return drive(argc, argv);
}
