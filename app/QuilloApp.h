#pragma once

#include "session/ChatSession.h"

#include <QObject>

#include <functional>
#include <memory>

class AppModel;
class ColorSchemePortal;
class DesktopSystemEvents;
class FreedesktopNotifications;
class LauncherEntryBadge;
class LoginItem;
class MenuBarItem;
class Notifier;
class Preferences;
class QQmlEngine;
class QuickWindowHost;
class SingleInstance;
class Theme;
class TrayItem;

// The program: makes the notifier and the application model, restores the saved
// sign-in and opens the main window. Lives inside a running QApplication.
class QuilloApp : public QObject
{
    Q_OBJECT

public:
    struct Options {
        // Makes the live session in place of the one on the network and the disk.
        std::function<std::unique_ptr<ChatSession>(const ClientInfo &)> liveSession;
        // Off where several programs of one user run on purpose (tests, screenshots).
        bool singleInstance = true;
        // Where the program registers to open at login; defaults to the user's
        // autostart folder.
        std::function<std::unique_ptr<LoginItem>()> loginItem = {};
    };

    QuilloApp();
    explicit QuilloApp(Options options);
    ~QuilloApp() override;

    // Builds everything and shows the main window. False when another Quillo of this
    // user was running and has been asked to show itself instead.
    bool start();

    AppModel *model() const { return m_model.get(); }
    QuickWindowHost *windows() const { return m_windows.get(); }
    // Null where the desktop has no notification area.
    TrayItem *tray() const { return m_tray.get(); }
    QQmlEngine *engine() const { return m_engine.get(); }

    // The process entry: one clear line and a failure when there is no display.
    static int main(int argc, char *argv[]);

    // How the process sets Qt up before its QApplication exists.
    static void prepareApplication();

private:
    void finishStart();
    void showTray();

    Options m_options;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<ColorSchemePortal> m_portal;
    std::unique_ptr<Theme> m_theme;
    std::unique_ptr<FreedesktopNotifications> m_notifications;
    std::unique_ptr<Notifier> m_notifier;
    std::unique_ptr<LauncherEntryBadge> m_badge;
    std::unique_ptr<DesktopSystemEvents> m_system;
    std::unique_ptr<LoginItem> m_loginItem;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QuickWindowHost> m_windows;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<TrayItem> m_tray;
    std::unique_ptr<MenuBarItem> m_menuBarItem;
    bool m_finished = false;
};
