// How fast the program shows its window, and how much memory it then holds, beside a
// minimal Qt Quick window built here: signed out, and restoring a saved sign-in with
// 1,000 conversations of 200 messages. Run it on a display, with a Secret Service:
//   xvfb-run -a scripts/with-secret-service build/bench/bench_startup
// Three figures, each from the start of the process: the window mapped (its first
// expose), its first drawing (the first frame swapped) and the resident memory 5 s
// later. Every figure is the median of several runs, the programs taking turns; every
// ratio is the median of the runs' own ratios to the floor's run of the same turn.
// The bench_startup of another build, given as an argument, runs its program beside
// this one's in the same turns: before and after a change, side by side.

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
#include <atomic>
#include <chrono>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rounds = 15;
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

// Tells the driver when the window is first exposed: mapped on the screen.
class ExposeReporter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed() && !m_reported) {
            m_reported = true;
            std::printf("mapped %lld\n", monotonicMilliseconds());
            std::fflush(stdout);
        }
        return false;
    }

private:
    bool m_reported = false;
};

// Reports the memory held once the program has settled, then ends it.
void settle()
{
    QTimer::singleShot(settleTime, [] {
        std::printf("rss %lld\n", residentKilobytes());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

// The child's side: tells the driver when the window is mapped and its first frame
// is up, and the memory held once the program has settled, then ends.
void report(QQuickWindow *window)
{
    window->installEventFilter(new ExposeReporter(window));
    // Taken where the frame is swapped (the render thread, where there is one), not
    // after whatever the event loop has queued meanwhile.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window] {
            static std::atomic_bool reported = false;
            if (reported.exchange(true))
                return;
            std::printf("frame %lld\n", monotonicMilliseconds());
            std::fflush(stdout);
            QMetaObject::invokeMethod(window, &settle, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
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
    qint64 mapped = 0;
    qint64 firstFrame = 0;
    qint64 rss = 0;
};

Run runChild(const QString &bench, const QString &mode, const QString &home)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 started = monotonicMilliseconds();
    child.start(bench, {u"--child"_s, mode});
    child.waitForFinished(120000);
    Run run;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("mapped "))
            run.mapped = line.mid(7).toLongLong() - started;
        else if (line.startsWith("frame "))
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

    struct Program {
        QString name;
        QString bench;
        QString mode;
        QString home;
    };
    const QString own = QCoreApplication::applicationFilePath();
    QList<Program> programs{{u"minimal Qt Quick window"_s, own, u"minimal"_s, signedOut.path()}};
    QStringList benches{own};
    benches += QCoreApplication::arguments().mid(1);
    for (qsizetype b = 0; b < benches.size(); ++b) {
        const QString build = b == 0 ? QString() : u" [%1]"_s.arg(b);
        programs.append({u"quillo, signed out"_s + build, benches.at(b), u"quillo"_s, signedOut.path()});
        programs.append({u"quillo, restoring 1,000 x 200"_s + build, benches.at(b), u"quillo"_s, large.path()});
    }
    QList<QList<qint64>> mapped(programs.size()), frames(programs.size()), memory(programs.size());
    for (int round = 0; round < rounds; ++round) {
        // The floor first, then the others forward and backward in turn: no program is
        // always the one run just after it.
        for (qsizetype turn = 0; turn < programs.size(); ++turn) {
            const qsizetype i = turn == 0 || round % 2 == 0 ? turn : programs.size() - turn;
            const Program &program = programs.at(i);
            const Run run = runChild(program.bench, program.mode, program.home);
            mapped[i].append(run.mapped);
            frames[i].append(run.firstFrame);
            memory[i].append(run.rss);
        }
    }
    // Each ratio is the median of the rounds' own ratios: a program and the floor share a
    // round, and with it whatever else the machine was doing then.
    const auto ratio = [](const QList<qint64> &values, const QList<qint64> &floor) {
        QList<double> ratios;
        for (qsizetype r = 0; r < values.size(); ++r)
            ratios.append(floor.at(r) > 0 ? double(values.at(r)) / double(floor.at(r)) : 0.0);
        std::sort(ratios.begin(), ratios.end());
        return ratios.isEmpty() ? 0.0 : ratios.at(ratios.size() / 2);
    };
    std::printf("%-36s %13s %6s %13s %6s %14s %6s\n", "program", "window mapped", "ratio", "first drawing",
                "ratio", "RSS after 5 s", "ratio");
    for (qsizetype b = 1; b < benches.size(); ++b)
        std::printf("[%lld] %s\n", qlonglong(b), qPrintable(benches.at(b)));
    for (qsizetype i = 0; i < programs.size(); ++i) {
        std::printf("%-36s %10lld ms %6.2f %10lld ms %6.2f %10.1f MiB %6.2f\n", qPrintable(programs.at(i).name),
                    median(mapped[i]), ratio(mapped[i], mapped[0]), median(frames[i]), ratio(frames[i], frames[0]),
                    double(median(memory[i])) / 1024.0, ratio(memory[i], memory[0]));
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
