#include "platform/QuickAccessibleTree.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace QuickAccessibleTree {

QObject *accessibleProperties(const QQuickItem *item)
{
    const QObjectList children = item->children();
    const auto found = std::find_if(children.cbegin(), children.cend(), [](const QObject *child) {
        return child->inherits("QQuickAccessibleAttached");
    });
    return found != children.cend() ? *found : nullptr;
}

bool isAccessible(const QQuickItem *item)
{
    const QObject *properties = accessibleProperties(item);
    return properties && !properties->property("ignored").toBool();
}

QAccessibleInterface *parentOf(const QQuickItem *item)
{
    QQuickWindow *window = item->window();
    for (QQuickItem *at = item->parentItem(); at; at = at->parentItem()) {
        if (window && at == window->contentItem())
            return QAccessible::queryAccessibleInterface(window);
        // An item once read may since be ignored: its reading stays made.
        if (isAccessible(at))
            return QAccessible::queryAccessibleInterface(at);
    }
    return nullptr;
}

namespace {

void collectChildren(const QQuickItem *item, QList<QQuickItem *> &children)
{
    const QList<QQuickItem *> items = item->childItems();
    for (QQuickItem *child : items) {
        if (isAccessible(child))
            children.append(child);
        else
            collectChildren(child, children);
    }
}

} // namespace

QList<QQuickItem *> childrenOf(const QQuickItem *item)
{
    QList<QQuickItem *> children;
    collectChildren(item, children);
    return children;
}

QRect screenRect(const QQuickItem *item)
{
    if (!item->window() || !item->isVisible())
        return {};
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QRect(item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

} // namespace QuickAccessibleTree
