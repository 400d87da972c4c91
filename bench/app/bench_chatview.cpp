// The chat screen against a bare ListView of 200 plain text rows, in one run
// (offscreen or under Xvfb), both kept animating so every frame is drawn, in windows of
// one size, showing as many rows (the bare rows take the chat rows' average height):
// - opening a conversation of 200 messages: time to the first frame, the median of
//   rounds that alternate between the two after one to warm up;
// - scrolling it from the bottom to the top: frame times;
// - receiving 100 messages a second for 30 s at the bottom: frame times (median, p99),
//   event-loop stalls and memory growth.
// Goals: opening within 3 x the bare list; p99 frame time while receiving within
// 1.5 x the bare list's; no stall over 50 ms; memory flat once the caches are full.
//
//   BUILD_DIR=build-release BUILD_TYPE=Release scripts/build
//   QT_QPA_PLATFORM=offscreen build-release/bench/bench_chatview [seconds]
// With 0 seconds only the opening is measured, for profiling it.

#include "ChatFixture.h"
#include "QuickFinder.h"
#include "model/AppModel.h"
#include "theme/ControlsStyle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuilloPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int messageCount = 200;
constexpr QSize windowSize{800, 900};
constexpr int openingRounds = 15;
constexpr int arrivalsPerSecond = 100;
constexpr qint64 stallLimitMSecs = 50;

// Every frame's end, and the longest gap between two turns of the event loop.
class Probe : public QObject
{
public:
    explicit Probe(QQuickWindow *window)
    {
        connect(window, &QQuickWindow::frameSwapped, this, [this] { frames.append(clock.nsecsElapsed()); });
        // A timer due every millisecond: a late turn is a stall of the loop.
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        connect(&ticker, &QTimer::timeout, this, [this] {
            const qint64 now = clock.nsecsElapsed();
            if (lastTick > 0 && now - lastTick > longestGap) {
                longestGap = now - lastTick;
                longestGapAt = now - resetAt;
            }
            lastTick = now;
        });
        clock.start();
        ticker.start();
    }
    void reset()
    {
        frames.clear();
        longestGap = 0;
        lastTick = 0;
        resetAt = clock.nsecsElapsed();
    }
    // Intervals between frames, in milliseconds, sorted.
    QList<double> intervals() const
    {
        QList<double> gaps;
        for (qsizetype i = 1; i < frames.size(); ++i)
            gaps.append(double(frames.at(i) - frames.at(i - 1)) / 1e6);
        std::sort(gaps.begin(), gaps.end());
        return gaps;
    }

    QElapsedTimer clock;
    QTimer ticker;
    QList<qint64> frames;
    qint64 longestGap = 0;
    qint64 longestGapAt = 0; // since the last reset
    qint64 lastTick = 0;
    qint64 resetAt = 0;
};

double percentile(const QList<double> &sorted, double p)
{
    if (sorted.isEmpty())
        return 0;
    return sorted.at(std::min<qsizetype>(sorted.size() - 1, qsizetype(p * double(sorted.size() - 1) + 0.5)));
}

double residentMiB()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

void spin(int msecs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < msecs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// One side of the comparison: how to open it, scroll it and feed it.
struct Subject {
    const char *name;
    std::function<QQuickItem *(QQmlEngine &)> open;
    std::function<void(QQuickItem *)> receive;
    std::function<QQuickItem *(QQuickItem *)> listOf;
};

struct Opening {
    double frameMSecs = 0;
    double workMSecs = 0;
};

struct Figures {
    Opening open;
    double scrollMedian = 0, scrollP99 = 0;
    double receiveMedian = 0, receiveP99 = 0;
    double stallMSecs = 0;
    double stallAtSeconds = 0;
    double memoryFirstHalf = 0, memorySecondHalf = 0;
};

// A window of the same size for every subject, kept animating by a spinner so frames
// are drawn back to back.
class BenchWindow : public QQuickWindow
{
public:
    explicit BenchWindow(QQmlEngine &engine)
    {
        resize(windowSize);
        setColor(Qt::white);
        QQmlComponent spinnerComponent(&engine);
        spinnerComponent.setData("import QtQuick\nRectangle { width: 4; height: 4; color: 'gray';"
                                 " RotationAnimation on rotation { from: 0; to: 360; loops: Animation.Infinite;"
                                 " duration: 1000 } }",
                                 QUrl());
        spinner.reset(qobject_cast<QQuickItem *>(spinnerComponent.create()));
        spinner->setParentItem(contentItem());
        show();
        spin(500);
    }

    // Makes the subject's item and fills the window with it.
    std::unique_ptr<QQuickItem> place(const Subject &subject, QQmlEngine &engine)
    {
        std::unique_ptr<QQuickItem> item(subject.open(engine));
        item->setParentItem(contentItem());
        item->setSize(size());
        return item;
    }

private:
    std::unique_ptr<QQuickItem> spinner;
};

// Opening, from making the screen to its first frame: rounds alternate between the
// subjects, so a machine busy with other work weighs on both alike; a first round
// warms up (compiles the QML, fills the caches) and is not counted. Medians. Watching
// for the frame, the loop spins, as the first figure has always been taken; waiting
// for it without spinning, the UI thread's time is its own work, without the wait for
// the window's next frame, which for a quick subject is most of the first figure.
enum class Wait { Spinning, Sleeping };

double threadMSecs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QList<double> openingTimes(const QList<const Subject *> &subjects, QQmlEngine &engine, int rounds, Wait wait)
{
    BenchWindow window(engine);
    QList<QList<double>> times(subjects.size());
    for (int round = -1; round < rounds; ++round) {
        for (qsizetype at = 0; at < subjects.size(); ++at) {
            QElapsedTimer timer;
            timer.start();
            const double workStart = threadMSecs();
            std::unique_ptr<QQuickItem> item = window.place(*subjects.at(at), engine);
            bool drawn = false;
            QEventLoop untilDrawn;
            auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
                drawn = true;
                untilDrawn.quit();
            });
            if (wait == Wait::Sleeping) {
                untilDrawn.exec();
            } else {
                while (!drawn)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            }
            if (round >= 0)
                times[at].append(wait == Wait::Sleeping ? threadMSecs() - workStart
                                                        : double(timer.nsecsElapsed()) / 1e6);
            QObject::disconnect(connection);
            item.reset();
            spin(100);
        }
    }
    QList<double> medians;
    for (QList<double> &subjectTimes : times) {
        std::sort(subjectTimes.begin(), subjectTimes.end());
        medians.append(percentile(subjectTimes, 0.5));
    }
    return medians;
}

Figures measure(const Subject &subject, QQmlEngine &engine, int receiveSeconds)
{
    Figures figures;
    BenchWindow window(engine);
    Probe probe(&window);

    std::unique_ptr<QQuickItem> item = window.place(subject, engine);
    spin(800);
    QQuickItem *list = subject.listOf(item.get());

    // Scrolling from the bottom to the top, a screen's worth per 10 frames.
    probe.reset();
    const double top = list->property("originY").toDouble() - list->property("topMargin").toDouble();
    for (int guard = 0; guard < 2000; ++guard) {
        const double y = list->property("contentY").toDouble();
        if (y <= top + 0.5)
            break;
        list->setProperty("contentY", std::max(top, y - 90.0));
        const qsizetype frames = probe.frames.size();
        while (probe.frames.size() == frames)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const QList<double> scrolling = probe.intervals();
    figures.scrollMedian = percentile(scrolling, 0.5);
    figures.scrollP99 = percentile(scrolling, 0.99);

    // Back at the bottom, messages arrive at a steady rate.
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    spin(500);
    probe.reset();
    QTimer arrivals;
    arrivals.setTimerType(Qt::PreciseTimer);
    arrivals.setInterval(1000 / arrivalsPerSecond);
    QObject::connect(&arrivals, &QTimer::timeout, [&] { subject.receive(item.get()); });
    const double memoryStart = residentMiB();
    arrivals.start();
    spin(receiveSeconds * 500);
    const double memoryHalf = residentMiB();
    spin(receiveSeconds * 500);
    arrivals.stop();
    const double memoryEnd = residentMiB();
    const QList<double> receiving = probe.intervals();
    figures.receiveMedian = percentile(receiving, 0.5);
    figures.receiveP99 = percentile(receiving, 0.99);
    figures.stallMSecs = double(probe.longestGap) / 1e6;
    figures.stallAtSeconds = double(probe.longestGapAt) / 1e9;
    figures.memoryFirstHalf = memoryHalf - memoryStart;
    figures.memorySecondHalf = memoryEnd - memoryHalf;
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ControlsStyle::select();
    const int receiveSeconds = argc > 1 ? std::max(0, atoi(argv[1])) : 30;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);

    ChatFixture chat;
    if (!chat.start(messageCount, messageCount)) {
        std::fprintf(stderr, "the session did not come online\n");
        return 1;
    }
    chat.model()->setSelectedConversationID(chat.conversationID());
    int arrived = 0;

    QStringListModel rows;
    QStringList texts;
    for (int i = 0; i < messageCount; ++i)
        texts.append(ChatFixture::textOf(i + 1));
    rows.setStringList(texts);

    // Set once the chat screen's rows are known: the bare list then shows as many.
    double bareRowHeight = 31;
    const Subject bare{
        "bare ListView",
        [&rows, &bareRowHeight](QQmlEngine &engine) {
            QQmlComponent component(&engine);
            component.setData("import QtQuick\nListView { required property var rows; required property real rowHeight;"
                              " model: rows; verticalLayoutDirection: ListView.BottomToTop;"
                              " delegate: Text { required property string display; text: display;"
                              " textFormat: Text.PlainText; width: ListView.view.width;"
                              " height: ListView.view.rowHeight; padding: 8; verticalAlignment: Text.AlignVCenter } }",
                              QUrl());
            return qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                {{u"rows"_s, QVariant::fromValue(&rows)}, {u"rowHeight"_s, bareRowHeight}}));
        },
        [&rows, &arrived](QQuickItem *) {
            rows.insertRows(0, 1);
            rows.setData(rows.index(0), u"arrivato %1"_s.arg(++arrived));
        },
        [](QQuickItem *item) { return item; },
    };
    const Subject screen{
        "chat screen",
        [&chat](QQmlEngine &engine) {
            QQmlComponent component(&engine);
            component.setData("import QtQuick\nimport Quillo\nChatView {}", QUrl());
            return qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                {{u"model"_s, QVariant::fromValue(chat.model())}, {u"conversationID"_s, chat.conversationID()}}));
        },
        [&chat, &arrived](QQuickItem *) { chat.receive(u"arrivato %1"_s.arg(++arrived), u"u2"_s); },
        [](QQuickItem *item) { return QuickFinder::byObjectName(item, u"messageList"_s); },
    };

    {
        // The chat's rows are taller, and its composer covers the list's lower part.
        BenchWindow window(engine);
        std::unique_ptr<QQuickItem> item = window.place(screen, engine);
        spin(800);
        QQuickItem *list = screen.listOf(item.get());
        const double top = list->property("contentY").toDouble() + list->property("topMargin").toDouble();
        const double bottom = list->property("contentY").toDouble() + list->height()
                              - list->property("bottomMargin").toDouble();
        double rowsInView = 0;
        for (const QQuickItem *row : list->property("contentItem").value<QQuickItem *>()->childItems()) {
            if (!row->isVisible() || row->height() <= 0)
                continue;
            const double shown = std::min(bottom, row->y() + row->height()) - std::max(top, row->y());
            rowsInView += std::max(0.0, shown) / row->height();
        }
        bareRowHeight = window.height() / rowsInView;
    }
    const QList<double> openings = openingTimes({&bare, &screen}, engine, openingRounds, Wait::Spinning);
    const QList<double> work = openingTimes({&bare, &screen}, engine, openingRounds, Wait::Sleeping);
    if (receiveSeconds == 0) {
        std::printf("open, first frame (ms): bare list %.2f, chat screen %.2f, ratio %.2f\n", openings.at(0),
                    openings.at(1), openings.at(1) / openings.at(0));
        std::printf("open, UI thread's work (ms): bare list %.2f, chat screen %.2f, ratio %.2f\n", work.at(0),
                    work.at(1), work.at(1) / work.at(0));
        return 0;
    }
    Figures base = measure(bare, engine, receiveSeconds);
    Figures ours = measure(screen, engine, receiveSeconds);
    base.open = {openings.at(0), work.at(0)};
    ours.open = {openings.at(1), work.at(1)};

    std::printf("rows in view: %.1f in each (the bare list's %.1f px high)\n", windowSize.height() / bareRowHeight, bareRowHeight);

    std::printf("%-34s %12s %12s %8s\n", "", "bare list", "chat screen", "ratio");
    const auto row = [](const char *what, double a, double b) {
        std::printf("%-34s %12.2f %12.2f %8.2f\n", what, a, b, a > 0 ? b / a : 0.0);
    };
    row("open, first frame (ms)", base.open.frameMSecs, ours.open.frameMSecs);
    row("open, UI thread's work (ms)", base.open.workMSecs, ours.open.workMSecs);
    row("scroll up, frame median (ms)", base.scrollMedian, ours.scrollMedian);
    row("scroll up, frame p99 (ms)", base.scrollP99, ours.scrollP99);
    row("receive, frame median (ms)", base.receiveMedian, ours.receiveMedian);
    row("receive, frame p99 (ms)", base.receiveP99, ours.receiveP99);
    row("receive, longest loop stall (ms)", base.stallMSecs, ours.stallMSecs);
    row("receive, that stall after (s)", base.stallAtSeconds, ours.stallAtSeconds);
    row("memory growth, first half (MiB)", base.memoryFirstHalf, ours.memoryFirstHalf);
    row("memory growth, second half (MiB)", base.memorySecondHalf, ours.memorySecondHalf);
    const bool met = ours.open.frameMSecs <= 3 * base.open.frameMSecs && ours.receiveP99 <= 1.5 * base.receiveP99
                     && ours.stallMSecs <= stallLimitMSecs;
    std::printf("goals (open <= 3x, receive p99 <= 1.5x, stall <= %lld ms): %s\n",
                static_cast<long long>(stallLimitMSecs), met ? "met" : "NOT met");
    return 0;
}
