#include "model/MenuBarItem.h"

#include "model/AppModel.h"
#include "model/MenuBarContent.h"
#include "platform/TrayItem.h"
#include "session/ChatSession.h"
#include "theme/AppMark.h"

#include <QCoreApplication>
#include <QTimer>

#include <array>

namespace {

constexpr std::array iconSides{16, 22, 24, 32, 48, 64};

QIcon trayIcon(const QString &badge)
{
    QIcon icon;
    for (const int side : iconSides)
        icon.addPixmap(QPixmap::fromImage(AppMark::image(side, badge)));
    return icon;
}

} // namespace

MenuBarItem::MenuBarItem(AppModel *model, TrayItem *tray, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_tray(tray)
{
    connect(m_model, &AppModel::sessionChanged, this, &MenuBarItem::followSession);
    connect(m_tray, &TrayItem::chosen, this, &MenuBarItem::choose);
    connect(m_tray, &TrayItem::activated, m_model, &AppModel::showMainWindow);
    followSession();
    m_tray->setIcon(trayIcon({}));
    update();
}

void MenuBarItem::followSession()
{
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = m_model->session();
    connect(m_session, &ChatSession::phaseChanged, this, &MenuBarItem::scheduleUpdate);
    connect(m_session, &ChatSession::statusChanged, this, &MenuBarItem::scheduleUpdate);
    connect(m_session, &ChatSession::stateChanged, this, &MenuBarItem::scheduleUpdate);
    scheduleUpdate();
}

void MenuBarItem::scheduleUpdate()
{
    // Once for a burst of changes, after them.
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QTimer::singleShot(0, this, &MenuBarItem::update);
}

void MenuBarItem::update()
{
    m_updateQueued = false;
    const ChatSession *session = m_model->session();
    const ChatState &state = session->state();
    m_tray->setEntries(MenuBarContent::entries(session->phase(), session->status(), state));
    const qint64 total = state.totalUnread();
    m_tray->setToolTip(MenuBarContent::toolTip(total));
    const QString badge = MenuBarContent::badge(total);
    if (badge == m_badge)
        return;
    m_badge = badge;
    m_tray->setIcon(trayIcon(badge));
}

void MenuBarItem::choose(const TrayMenuEntry &entry)
{
    using Command = TrayMenuEntry::Command;
    switch (entry.command) {
    case Command::OpenConversation:
        // The client home shows its one conversation whatever is selected.
        if (!m_model->usesClientHome())
            m_model->setSelectedConversationID(entry.conversationID);
        m_model->showMainWindow();
        m_model->markVisibleConversationRead();
        break;
    case Command::ShowMainWindow:
        m_model->showMainWindow();
        break;
    case Command::ShowSettings:
        m_model->showSettings();
        break;
    case Command::Quit:
        QCoreApplication::quit();
        break;
    case Command::None:
        break;
    }
}
