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
    if (width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    QQuickWindow *view = window();
    const Picture shown = picture(view->effectiveDevicePixelRatio());
    auto *node = static_cast<PaintedTextureNode *>(oldNode);
    if (!node)
        node = new PaintedTextureNode;
    if (!node->texture || node->key != shown.key) {
        node->texture = PaintedTextureCache::texture(view, shown.key, shown.pixelSize,
                                                     view->effectiveDevicePixelRatio(), shown.paint);
        node->key = node->texture ? shown.key : QByteArray();
    }

    QSGNode *child = node->firstChild();
    if (node->texture) {
        for (const Piece &piece : shown.pieces) {
            auto *image = static_cast<QSGImageNode *>(child);
            if (!image) {
                image = view->createImageNode();
                image->setOwnsTexture(false);
                node->appendChildNode(image);
            }
            image->setTexture(node->texture.get());
            image->setFiltering(shown.filtering);
            image->setSourceRect(piece.source);
            image->setRect(piece.target);
            child = image->nextSibling();
        }
    }
    while (child) {
        QSGNode *next = child->nextSibling();
        delete child;
        child = next;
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
