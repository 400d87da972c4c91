#pragma once

#include <QQuickItem>
#include <QString>

#include <functional>

// Finds what a user would see in a Qt Quick window: a visible item by its accessible
// name or by its visible text.
namespace QuickFinder {

QQuickItem *find(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches);
// The visible item whose accessible name, or else whose text, is `name`.
QQuickItem *byName(QQuickItem *root, const QString &name);
// The visible item with this object name.
QQuickItem *byObjectName(QQuickItem *root, const QString &objectName);
// The item's centre in its window's coordinates.
QPoint centre(QQuickItem *item);

} // namespace QuickFinder
