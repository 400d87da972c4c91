#include "platform/TrayItem.h"

namespace {

// A title is shown as it is: "&" would otherwise mark a keyboard accelerator.
QString menuText(const QString &title)
{
    return QString(title).replace(u'&', QStringLiteral("&&"));
}

} // namespace

TrayItem::TrayItem(QObject *parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
{
    m_icon.setContextMenu(m_menu.get());
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT activated();
    });
}

TrayItem::~TrayItem() = default;

bool TrayItem::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayItem::show()
{
    m_icon.show();
}

void TrayItem::setEntries(const QList<TrayMenuEntry> &entries)
{
    if (m_entries == entries)
        return;
    m_entries = entries;
    rebuild();
}

void TrayItem::setIcon(const QIcon &icon)
{
    m_icon.setIcon(icon);
}

void TrayItem::setToolTip(const QString &toolTip)
{
    if (m_icon.toolTip() != toolTip)
        m_icon.setToolTip(toolTip);
}

void TrayItem::rebuild()
{
    m_menu->clear();
    for (const TrayMenuEntry &entry : std::as_const(m_entries)) {
        switch (entry.kind) {
        case TrayMenuEntry::Kind::Separator:
            m_menu->addSeparator();
            break;
        case TrayMenuEntry::Kind::Text:
            m_menu->addAction(menuText(entry.title))->setEnabled(false);
            break;
        case TrayMenuEntry::Kind::Command: {
            QAction *action = m_menu->addAction(menuText(entry.title));
            action->setShortcut(entry.shortcut);
            // The menu lives outside every window: its shortcuts are shown, not bound.
            action->setShortcutContext(Qt::WidgetShortcut);
            connect(action, &QAction::triggered, this, [this, entry] { Q_EMIT chosen(entry); });
            break;
        }
        }
    }
}
