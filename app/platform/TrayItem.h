#pragma once

#include "platform/TrayMenuEntry.h"

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

// The program's item in the desktop's notification area: an icon, a tooltip and a
// menu made from a list of entries. A new list changes only the lines that differ, so
// the desktop's tray host reads the menu once for it and keeps the ids of the others.
class TrayItem final : public QObject
{
    Q_OBJECT

public:
    explicit TrayItem(QObject *parent = nullptr);
    ~TrayItem() override;

    // Whether the desktop shows such items at all (plain GNOME does not).
    static bool isAvailable();

    void show();
    void setEntries(const QList<TrayMenuEntry> &entries);
    void setIcon(const QIcon &icon);
    void setToolTip(const QString &toolTip);

    const QList<TrayMenuEntry> &entries() const { return m_entries; }
    QMenu *menu() const { return m_menu.get(); }

Q_SIGNALS:
    void chosen(const TrayMenuEntry &entry);
    // A click on the icon itself.
    void activated();

private:
    QAction *makeAction(const TrayMenuEntry &entry);

    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon m_icon;
    QList<TrayMenuEntry> m_entries;
    // The menu's action of each entry, in the same order.
    QList<QAction *> m_actions;
};
