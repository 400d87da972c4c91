#pragma once

#include "theme/PaintedTextureCache.h"

#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QSGTexture>
#include <QtQml/qqmlregistration.h>

// An item showing a picture painted once per window and shared with every item that
// shows the same: pieces of one texture, each drawn into a rectangle of the item.
class PaintedTextureItem : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedTextureItem(QQuickItem *parent = nullptr);

protected:
    struct Piece {
        QRectF source; // in the texture's pixels
        QRectF target; // in the item's coordinates
    };
    struct Picture {
        QByteArray key; // everything that changes the texture's pixels
        QSize pixelSize;
        PaintedTextureCache::Painter paint;
        QList<Piece> pieces; // none for nothing to show
        QSGTexture::Filtering filtering = QSGTexture::Linear;
    };

    // What to show at the window's device pixel ratio; called on the render thread
    // while the item's thread waits, and only for an item of some size.
    virtual Picture picture(qreal devicePixelRatio) const = 0;

    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) final;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
};
