#pragma once

// Finds an object of a Qt Quick scene by walking the item tree: items made by
// repeaters, loaders and views are not QObject children of the item they stand in.

#include <QQuickItem>

template<typename T>
T *findItem(QQuickItem *root, const QString &objectName = {})
{
    if (!root)
        return nullptr;
    if (auto *self = qobject_cast<T *>(root); self && (objectName.isEmpty() || root->objectName() == objectName))
        return self;
    if (auto *found = root->findChild<T *>(objectName, Qt::FindDirectChildrenOnly))
        return found;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (T *found = findItem<T>(child, objectName))
            return found;
    }
    return nullptr;
}
