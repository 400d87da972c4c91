#pragma once

#include <QRect>

class QAccessibleInterface;
class QObject;
class QQuickItem;

// Where a Qt Quick item stands in what assistive technology reads, for the program's
// own readings of items: Qt Quick's reading is not public to build on.
namespace QuickAccessibleTree {

// The item's Accessible properties, as its QML sets them; none when it sets none.
QObject *accessibleProperties(const QQuickItem *item);

// Whether Qt Quick puts the item in the tree: it has Accessible properties and is
// not marked as ignored.
bool isAccessible(const QQuickItem *item);

// The nearest item that assistive technology knows, or the window for the scene's
// root: Qt Quick leaves the others out of the tree.
QAccessibleInterface *parentOf(const QQuickItem *item);

// The items the tree shows under `item`: the nearest accessible ones below it.
QList<QQuickItem *> childrenOf(const QQuickItem *item);

// The item on the screen, or nothing while it is hidden.
QRect screenRect(const QQuickItem *item);

} // namespace QuickAccessibleTree
