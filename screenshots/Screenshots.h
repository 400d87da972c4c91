#pragma once

#include <QDir>
#include <QString>

#include <functional>

class QImage;
class QQuickWindow;
class QuilloApp;

// The camera of the screenshot run: each scene sets the program up, waits for the
// screen it wants and takes it, once in light and once in dark appearance.
class Screenshots
{
public:
    using Scene = std::function<void(Screenshots &)>;

    // Registers a scene; `order` sorts the files of one run.
    static int add(QString name, Scene scene);
    static int run(const QDir &folder);

    // The appearance this round is drawn in: "light" or "dark".
    const QString &appearance() const { return m_appearance; }
    // Waits, with the event loop running, until `done` holds; false on time-out.
    static bool waitUntil(const std::function<bool()> &done, int milliseconds = 10000);
    // Writes "<name>-<appearance>.png" once the window has drawn its latest frame.
    void take(QQuickWindow *window, const QString &name);
    // Writes a picture drawn some other way, under the same name rule.
    void save(const QImage &image, const QString &name);
    // Lets the scene of `name` fail the run with a message.
    void fail(const QString &message);

private:
    QString m_appearance;
    QDir m_folder;
    QString m_scene;
    int m_failures = 0;
};
