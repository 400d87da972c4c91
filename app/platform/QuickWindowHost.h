#pragma once

#include "platform/MainWindowHost.h"

#include <QPointer>
#include <QQuickWindow>

class QQmlEngine;
class ReplyPrompt;

// The main window as a Qt Quick window made from its QML component, with the model as
// its one input. Closing it destroys it; showing it again makes a new one.
class QuickWindowHost final : public MainWindowHost
{
    Q_OBJECT

public:
    explicit QuickWindowHost(QQmlEngine *engine, QObject *parent = nullptr);
    ~QuickWindowHost() override;

    // The application model every window is made with; set before the first window.
    void setModel(QObject *model) { m_model = model; }

    bool isApplicationActive() const override;
    WindowState mainWindowState() const override;
    void showMainWindow() override;

    QQuickWindow *mainWindow() const { return m_window; }
    // A small window that takes a reply to a notification.
    void showReplyWindow(ReplyPrompt *prompt);

Q_SIGNALS:
    void mainWindowCreated(QQuickWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void destroyOnClose(QQuickWindow *window);
    QQuickWindow *create(const QString &file, const QVariantMap &properties);
    void createMainWindow();

    QQmlEngine *m_engine;
    QPointer<QObject> m_model;
    QPointer<QQuickWindow> m_window;
    QWindow::Visibility m_lastVisibility = QWindow::Hidden;
};
