/*
 * Searches the visual item tree depth first, parents before their children, and returns the first
 * match; the lookups by name differ only in the test they hand to find().
 */
#include "QuickFinder.h"

#include <QAccessible>
#include <QQmlProperty>

namespace QuickFinder {

QQuickItem *find(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches)
{
    // A hidden item ends the search of its whole branch.
    if (!root || !root->isVisible())
        return nullptr;
    if (matches(root))
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = find(child, matches))
            return found;
    }
    return nullptr;
}

QQuickItem *byName(QQuickItem *root, const QString &name)
{
    return find(root, [&name](QQuickItem *item) {
        const QString accessible = QQmlProperty::read(item, QStringLiteral("Accessible.name")).toString();
        // An accessible name decides alone: a button with text "Send" but named "Send message" is
        // found only by the latter.
        if (!accessible.isEmpty())
            return accessible == name;
        // Only buttons match by text, so a plain label with the same words is passed over.
        return item->property("text").toString() == name && item->inherits("QQuickAbstractButton");
    });
}

QQuickItem *byObjectName(QQuickItem *root, const QString &objectName)
{
    return find(root, [&objectName](QQuickItem *item) { return item->objectName() == objectName; });
}

QPoint centre(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace QuickFinder
