#pragma once

#include <QObject>

// What the application model needs of the desktop's windows: whether the user can see
// the main window, and a way to bring it forward. Tests put a fake in its place.
class MainWindowHost : public QObject
{
    Q_OBJECT

public:
    enum class WindowState { Absent, Hidden, Minimized, Shown };

    using QObject::QObject;

    virtual bool isApplicationActive() const = 0;
    virtual WindowState mainWindowState() const = 0;
    // Activates the program and raises, restores and focuses the main window,
    // creating it when it was closed.
    virtual void showMainWindow() = 0;

Q_SIGNALS:
    // The program became active, a window of it took the focus, or the main window
    // came back from being minimised: what the user looks at may have changed.
    void attentionGained();
};
