#include "theme/PaintedTextureItem.h"

#include <QQuickWindow>
#include <QSGImageNode>

#include <memory>

namespace {

// Holds the texture its pieces show, so it lives as long as they do.
class PaintedTextureNode : public QSGNode
{
public:
    ~PaintedTextureNode() override
    {
        // The pieces go before their texture.
        while (QSGNode *piece = firstChild())
            delete piece;
    }

    QByteArray key;
    std::shared_ptr<QSGTexture> texture;
};

} // namespace

PaintedTextureItem::PaintedTextureItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

QSGNode *PaintedTextureItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QQuickWindow *view = window();
    const qreal pixelRatio = view->effectiveDevicePixelRatio();
    const Picture shown = width() > 0 && height() > 0 ? picture(pixelRatio) : Picture();
    auto *node = static_cast<PaintedTextureNode *>(oldNode);
    std::shared_ptr<QSGTexture> texture = node && node->key == shown.key ? node->texture : nullptr;
    if (!texture && !shown.pieces.isEmpty())
        texture = PaintedTextureCache::texture(view, shown.key, shown.pixelSize, pixelRatio, shown.paint);
    if (!texture) {
        delete node;
        return nullptr;
    }
    // A renderer may place pieces added to a node it already draws without the item's
    // position (the software one does): another number of pieces makes another node.
    if (node && node->childCount() != shown.pieces.size()) {
        delete node;
        node = nullptr;
    }
    const bool made = !node;
    if (made)
        node = new PaintedTextureNode;
    node->key = shown.key;
    node->texture = texture;

    QSGNode *child = node->firstChild();
    for (const Piece &piece : shown.pieces) {
        QSGImageNode *image = nullptr;
        if (made) {
            image = view->createImageNode();
            image->setOwnsTexture(false);
            node->appendChildNode(image);
        } else {
            image = static_cast<QSGImageNode *>(child);
            child = child->nextSibling();
        }
        image->setTexture(texture.get());
        image->setFiltering(shown.filtering);
        image->setSourceRect(piece.source);
        image->setRect(piece.target);
    }
    return node;
}

void PaintedTextureItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void PaintedTextureItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}
