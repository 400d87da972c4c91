#pragma once

#include "platform/MainWindowHost.h"

#include <QPointer>
#include <QQuickWindow>

#include <memory>
#include <vector>

class QQmlComponent;
class QQmlEngine;
class ReplyPrompt;

// The program's windows as Qt Quick windows made from their QML components, with the
// model as their one input: the main window and the settings window, one of each.
// Closing one destroys it; showing it again makes a new one.
class QuickWindowHost final : public MainWindowHost
{
    Q_OBJECT

public:
    explicit QuickWindowHost(QQmlEngine *engine, QObject *parent = nullptr);
    ~QuickWindowHost() override;

    // The application model every window is made with; set before the first window.
    void setModel(QObject *model) { m_model = model; }

    // Start reading the main window's QML, or a view it will load, on the engine's
    // loader thread while the program goes on: making the window then waits only for
    // what is left.
    void prepareMainWindow();
    void prepare(const QUrl &view);

    bool isApplicationActive() const override;
    WindowState mainWindowState() const override;
    void showMainWindow() override;

    QQuickWindow *mainWindow() const { return m_window; }
    QQuickWindow *settingsWindow() const { return m_settings; }
    void showSettingsWindow();
    // A small window that takes a reply to a notification.
    void showReplyWindow(ReplyPrompt *prompt);

Q_SIGNALS:
    void mainWindowCreated(QQuickWindow *window);
    // The user closed the main window.
    void mainWindowClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void destroyOnClose(QQuickWindow *window);
    QQuickWindow *create(const QString &file, const QVariantMap &properties);
    void createMainWindow();
    static void bringForward(QQuickWindow *window);

    QQmlEngine *m_engine;
    std::vector<std::unique_ptr<QQmlComponent>> m_prepared;
    QPointer<QObject> m_model;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickWindow> m_settings;
    QWindow::Visibility m_lastVisibility = QWindow::Hidden;
};
