/*
 * Follows each item under the window's root and logs the accessible name of a notification when it
 * becomes visible. Items added later are picked up through childrenChanged of the parent they
 * join.
 */
#include "NotificationLog.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

NotificationLog::NotificationLog(QQuickWindow *window)
{
    // From the scene's root, which holds the pop-ups' layer beside the content.
    QQuickItem *content = window->contentItem();
    follow(content->parentItem() ? content->parentItem() : content);
}

void NotificationLog::follow(QQuickItem *item)
{
    // A changed child list passes all its children here again; a second connection would log each
    // text twice.
    if (m_followed.contains(item))
        return;
    m_followed.insert(item);
    // Without this, a new item at a freed address would count as followed.
    connect(item, &QObject::destroyed, this, [this, item] { m_followed.remove(item); });
    connect(item, &QQuickItem::visibleChanged, this, [this, item] { visibilityChanged(item); });
    connect(item, &QQuickItem::childrenChanged, this, [this, item] {
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            follow(child);
    });
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        follow(child);
}

void NotificationLog::visibilityChanged(QQuickItem *item)
{
    // The signal comes on hiding as well, which says nothing.
    if (!item->isVisible())
        return;
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
    if (node && node->role() == QAccessible::Notification)
        m_said.append(node->text(QAccessible::Name));
}
