/*
 * Watches the container's children for changes of y and visibility and restacks them to match. The
 * first change sets a flag and queues one pass; those that follow before it runs are covered by
 * it.
 */
#include "platform/ReadingOrder.h"

#include <algorithm>

void ReadingOrder::setContainer(QQuickItem *container)
{
    if (m_container == container)
        return;
    if (m_container)
        disconnect(m_container, nullptr, this, nullptr);
    m_container = container;
    if (m_container) {
        connect(m_container, &QQuickItem::childrenChanged, this, &ReadingOrder::watchChildren);
        watchChildren();
    }
    Q_EMIT containerChanged();
}

void ReadingOrder::watchChildren()
{
    const QList<QQuickItem *> children = m_container->childItems();
    for (QQuickItem *child : children) {
        // A change of children brings those already connected here again, hence the unique
        // connections.
        connect(child, &QQuickItem::yChanged, this, &ReadingOrder::reorderLater, Qt::UniqueConnection);
        connect(child, &QQuickItem::visibleChanged, this, &ReadingOrder::reorderLater, Qt::UniqueConnection);
    }
    reorderLater();
}

void ReadingOrder::reorderLater()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &ReadingOrder::reorder, Qt::QueuedConnection);
}

void ReadingOrder::reorder()
{
    m_pending = false;
    if (!m_container)
        return;
    const QList<QQuickItem *> children = m_container->childItems();
    QList<QQuickItem *> sorted = children;
    // Hidden children (rows the view keeps for reuse) go last, as they stand.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QQuickItem *a, const QQuickItem *b) {
        // Two hidden children compare as equal, so the stable sort keeps their order: y 40,
        // hidden, y 0 becomes y 0, y 40, hidden.
        if (a->isVisible() != b->isVisible())
            return a->isVisible();
        return a->isVisible() && a->y() < b->y();
    });
    if (sorted == children)
        return;
    // Each child goes right above one already in place.
    for (qsizetype i = 1; i < sorted.size(); ++i)
        sorted.at(i)->stackAfter(sorted.at(i - 1));
}
