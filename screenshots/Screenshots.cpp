/*
 * Keeps a table of named scenes and runs it twice, first in light and then in dark appearance.
 * Scenes enter the table through static initialisers in their own files, and `run` walks it in
 * name order. One camera serves the whole run: it carries the folder, appearance and scene name
 * used for files and messages, and its count of failures decides the exit code.
 */
#include "Screenshots.h"

#include "model/Preferences.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QMap>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QSettings>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QMap<QString, Screenshots::Scene> &scenes()
{
    // Made on first use: `add` is called from static initialisers of other files, whose order is
    // not fixed, so a plain global might not exist yet.
    static QMap<QString, Screenshots::Scene> registered;
    return registered;
}

// Every scene starts as the program does, the pointer the last thing used: a key that
// one scene presses would otherwise put the keyboard in use, with its rings, for every
// scene after it.
void restThePointer()
{
    QObject anywhere;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(), QPointF(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&anywhere, &press);
}

} // namespace

int Screenshots::add(QString name, Scene scene)
{
    scenes().insert(std::move(name), std::move(scene));
    return int(scenes().size());
}

bool Screenshots::waitUntil(const std::function<bool()> &done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void Screenshots::take(QQuickWindow *window, const QString &name)
{
    // A couple of frames so that images and bindings settle.
    for (int frame = 0; frame < 3; ++frame) {
        window->requestUpdate();
        // The condition never holds, so this just runs the event loop for 60 ms, about 180 ms over
        // the three rounds.
        waitUntil([] { return false; }, 60);
    }
    save(window->grabWindow(), name);
}

void Screenshots::save(const QImage &image, const QString &name)
{
    const QString file = m_folder.filePath(name + u'-' + m_appearance + u".png"_s);
    if (image.isNull() || !image.save(file))
        fail(u"could not write "_s + file);
    else
        std::printf("%s\n", qPrintable(file));
}

void Screenshots::fail(const QString &message)
{
    ++m_failures;
    std::fprintf(stderr, "%s: %s\n", qPrintable(m_scene), qPrintable(message));
}

int Screenshots::run(const QDir &folder)
{
    Screenshots camera;
    camera.m_folder = folder;
    for (const QString &appearance : {u"light"_s, u"dark"_s}) {
        camera.m_appearance = appearance;
        // The temporary writes its change out when destroyed, at the end of this statement, before
        // the scenes start their programs.
        QSettings(Preferences::defaultFilePath(), QSettings::IniFormat).setValue(u"appTheme"_s, appearance);
        for (auto it = scenes().cbegin(); it != scenes().cend(); ++it) {
            camera.m_scene = it.key();
            restThePointer();
            it.value()(camera);
        }
    }
    return camera.m_failures == 0 ? 0 : 1;
}
