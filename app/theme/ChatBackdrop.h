#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The background of every conversation: the backdrop colour, a fine grid of accent
// dots from the top-left corner, and a faint accent glow fading out towards the middle.
// The picture is painted once for a size and appearance and kept: a conversation opens
// without painting its backdrop anew.
class ChatBackdrop : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChatBackdrop(QQuickItem *parent = nullptr);

    static constexpr double dotSpacing = 18.0;
    static constexpr double dotDiameter = 2.2;
    static constexpr double firstDotCentre = 1.0;

    // Centres along one side of the frame: 1, 19, 37… while less than `length`.
    static QList<double> dotCentres(double length);
    // The backdrop of a frame of `size` points, at this pixel ratio and appearance; the
    // last one asked for is kept.
    static QImage picture(const QSizeF &size, qreal pixelRatio, bool dark);

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    static void paint(QPainter *painter, const QRectF &frame, bool dark);
    // One cell of the grid: filling the frame with it is far quicker than painting
    // every dot.
    static QImage dotTile(const QColor &color, qreal pixelRatio);
};
