#pragma once

#include <QObject>
#include <QPointer>

class AppModel;
class ChatSession;
class TrayItem;
struct TrayMenuEntry;

// Keeps the tray item in step with the application model: its menu and icon follow the
// current session's phase, connection and chat state, and its commands reach the model.
class MenuBarItem : public QObject
{
    Q_OBJECT

public:
    MenuBarItem(AppModel *model, TrayItem *tray, QObject *parent = nullptr);

    // Runs a command of the menu as the user chose it.
    void choose(const TrayMenuEntry &entry);

private:
    void followSession();
    void scheduleUpdate();
    void update();

    AppModel *m_model;
    TrayItem *m_tray;
    QPointer<ChatSession> m_session;
    bool m_updateQueued = false;
    QString m_badge;
};
