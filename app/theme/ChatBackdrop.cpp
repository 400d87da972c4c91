/*
 * Paints a conversation's background into an image and shows it as one textured scene graph node.
 * A change of size or of the theme's darkness asks for an update; updatePaintNode then takes the
 * picture from a single-entry cache shared by the whole process, which paints only when the pixel
 * size, the ratio or the appearance differs from the last. The dots come from one small tile
 * repeated as a brush, laid between the plain fill and the glow.
 */
#include "theme/ChatBackdrop.h"

#include "theme/Palette.h"
#include "theme/Theme.h"

#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

namespace {

// The picture last painted, and for what. The scene graph may ask from its own thread.
struct Painted {
    // Held through the check, the painting and the copy out, so a second caller waits and then
    // finds the picture made.
    QMutex lock;
    QImage image;
    QSize pixels;
    qreal ratio = 0;
    bool dark = false;
};

Painted &painted()
{
    static Painted instance;
    return instance;
}

} // namespace

ChatBackdrop::ChatBackdrop(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode.
    setFlag(ItemHasContents);
    connect(Theme::instance(), &Theme::darkChanged, this, [this] { update(); });
}

QList<double> ChatBackdrop::dotCentres(double length)
{
    QList<double> centres;
    if (length <= 1.0)
        return centres;
    for (double at = firstDotCentre; at < length; at += dotSpacing)
        centres.append(at);
    return centres;
}

QImage ChatBackdrop::dotTile(const QColor &color, qreal pixelRatio)
{
    // A tile has whole pixels: 36 at ratio 2, while the 22.5 of ratio 1.25 round to 23.
    const int side = qRound(dotSpacing * pixelRatio);
    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(pixelRatio);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The cell's dot, and the parts of its neighbours' that reach into the cell.
    const double radius = dotDiameter / 2.0;
    // A dot centred at 1 with radius 1.1 starts at -0.1, outside the tile. The one centred at 19
    // starts at 17.9 and supplies that missing edge when the tile repeats.
    for (const double x : {firstDotCentre, firstDotCentre + dotSpacing}) {
        for (const double y : {firstDotCentre, firstDotCentre + dotSpacing})
            painter.drawEllipse(QPointF(x, y), radius, radius);
    }
    return tile;
}

void ChatBackdrop::paint(QPainter *painter, const QRectF &frame, bool dark)
{
    // Covers the whole frame first, as the image that picture() hands over starts with undefined
    // contents.
    painter->fillRect(frame, Palette::color(Palette::Backdrop, dark));

    QColor accent = Palette::color(Palette::Accent, dark);
    accent.setAlphaF(0.07f);
    const double radius = dotDiameter / 2.0;
    const QList<double> columns = dotCentres(frame.width());
    const QList<double> rows = dotCentres(frame.height());
    if (!columns.isEmpty() && !rows.isEmpty()) {
        // Stops at the end of the last dot. At width 54 the last centre is 37 and the fill ends at
        // 38.1; carried on to the edge, it would show from 53.9 a sliver of the dot centred at 55.
        const QRectF grid(0, 0, std::min(frame.width(), columns.last() + radius),
                          std::min(frame.height(), rows.last() + radius));
        painter->fillRect(grid, QBrush(dotTile(accent, painter->device()->devicePixelRatioF())));
    }

    QLinearGradient glow(QPointF(frame.center().x(), frame.top()), frame.center());
    accent.setAlphaF(0.04f);
    glow.setColorAt(0.0, accent);
    // The same colour at zero alpha, so only the opacity changes on the way down.
    accent.setAlphaF(0.0f);
    glow.setColorAt(1.0, accent);
    painter->fillRect(QRectF(frame.left(), frame.top(), frame.width(), frame.height() / 2.0), glow);
}

QImage ChatBackdrop::picture(const QSizeF &size, qreal pixelRatio, bool dark)
{
    const QSize pixels = (size * pixelRatio).toSize();
    Painted &cache = painted();
    QMutexLocker locker(&cache.lock);
    if (cache.image.isNull() || cache.pixels != pixels || cache.ratio != pixelRatio || cache.dark != dark) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        QPainter painter(&image);
        paint(&painter, QRectF(QPointF(0, 0), size), dark);
        // Copying an image that is still being painted on makes a deep copy; with the painter
        // ended, the cache and its callers share the pixels.
        painter.end();
        cache.image = image;
        cache.pixels = pixels;
        cache.ratio = pixelRatio;
        cache.dark = dark;
    }
    return cache.image;
}

void ChatBackdrop::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone keeps the picture.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *ChatBackdrop::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // Asked for only when the size or the appearance changed: a new picture, in a new
    // node that owns its texture.
    delete oldNode;
    if (width() <= 0 || height() <= 0)
        return nullptr;
    QSGImageNode *node = window()->createImageNode();
    node->setOwnsTexture(true);
    node->setTexture(window()->createTextureFromImage(
        picture(size(), window()->effectiveDevicePixelRatio(), Theme::instance()->isDark())));
    node->setRect(boundingRect());
    return node;
}
