#include "theme/BubbleShape.h"

#include "theme/ShapePainting.h"

#include <QPainter>

#include <chrono>
#include <cmath>

namespace {

constexpr std::chrono::milliseconds fadeDuration{400};

// How the bubble's picture covers one side of the item. Longer than two corners and a
// pixel, the picture is that long and its middle pixel is stretched; otherwise it is
// as long as the item.
struct Side {
    double length;     // of the item
    int corner;        // device pixels kept at each end
    qreal pixelRatio;

    bool stretched() const { return length * pixelRatio > 2 * corner + 1; }
    int pixels() const { return stretched() ? 2 * corner + 1 : int(std::ceil(length * pixelRatio)); }
    // The length the shape is painted over.
    double painted() const { return stretched() ? pixels() / pixelRatio : length; }

    struct Span {
        double sourceStart, sourceLength, targetStart, targetLength;
    };
    QList<Span> spans() const
    {
        if (!stretched())
            return {{0, double(pixels()), 0, pixels() / pixelRatio}};
        const double end = corner / pixelRatio;
        QList<Span> spans;
        if (corner > 0)
            spans.append({0, double(corner), 0, end});
        spans.append({double(corner), 1, end, length - 2 * end});
        if (corner > 0)
            spans.append({corner + 1.0, double(corner), length - end, end});
        return spans;
    }
};

} // namespace

QPainterPath BubbleShape::path(const QRectF &rect) const
{
    const double r = std::min({radius, rect.height() * 0.5, rect.width() * 0.5});
    const double d = 2.0 * r;
    const double minX = rect.left(), maxX = rect.right(), minY = rect.top(), maxY = rect.bottom();

    // Qt's arc angles run counter-clockwise from three o'clock.
    QPainterPath path;
    path.moveTo(minX + r, minY);
    path.lineTo(maxX - r, minY);
    path.arcTo(QRectF(maxX - d, minY, d, d), 90.0, -90.0);
    if (isMine && cutsCorner) {
        path.lineTo(maxX, maxY - cut);
        path.lineTo(maxX - cut, maxY);
    } else {
        path.lineTo(maxX, maxY - r);
        path.arcTo(QRectF(maxX - d, maxY - d, d, d), 0.0, -90.0);
    }
    if (!isMine && cutsCorner) {
        path.lineTo(minX + cut, maxY);
        path.lineTo(minX, maxY - cut);
    } else {
        path.lineTo(minX + r, maxY);
        path.arcTo(QRectF(minX, maxY - d, d, d), 270.0, -90.0);
    }
    path.lineTo(minX, minY + r);
    path.arcTo(QRectF(minX, minY, d, d), 180.0, -90.0);
    path.closeSubpath();
    return path;
}

BubbleBackground::BubbleBackground(QQuickItem *parent)
    : PaintedTextureItem(parent)
{
}

template<typename T>
void BubbleBackground::change(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    update();
    Q_EMIT shapeChanged();
}

void BubbleBackground::setIsMine(bool isMine)
{
    change(m_shape.isMine, isMine);
}

void BubbleBackground::setCutsCorner(bool cutsCorner)
{
    change(m_shape.cutsCorner, cutsCorner);
}

void BubbleBackground::setRadius(double radius)
{
    change(m_shape.radius, radius);
}

void BubbleBackground::setCut(double cut)
{
    change(m_shape.cut, cut);
}

void BubbleBackground::setColor(const QColor &color)
{
    const bool fading = m_fade && m_fade->state() == QAbstractAnimation::Running;
    // The colour the item is made with, or one set while fading is off, holds at once.
    if (!m_fades || !isComponentComplete()) {
        if (fading)
            m_fade->stop();
        change(m_color, color);
        return;
    }
    if (fading ? m_fade->endValue().value<QColor>() == color : m_color == color)
        return;
    if (!m_fade) {
        m_fade = new QVariantAnimation(this);
        m_fade->setDuration(int(fadeDuration.count()));
        m_fade->setEasingCurve(QEasingCurve::OutCubic);
        // Setting the next fade's ends also reports a value: only a fade under way paints.
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            if (m_fade->state() != QAbstractAnimation::Stopped)
                change(m_color, value.value<QColor>());
        });
    }
    // From wherever a fade under way has got to.
    m_fade->stop();
    m_fade->setStartValue(m_color);
    m_fade->setEndValue(color);
    m_fade->start();
}

void BubbleBackground::setFades(bool fades)
{
    if (m_fades == fades)
        return;
    m_fades = fades;
    Q_EMIT fadesChanged();
}

void BubbleBackground::setBorderColor(const QColor &color)
{
    change(m_borderColor, color);
}

void BubbleBackground::setBorderWidth(double width)
{
    change(m_borderWidth, width);
}

PaintedTextureItem::Picture BubbleBackground::picture(qreal devicePixelRatio) const
{
    // The radius the item's size allows, kept in the picture however short its sides.
    BubbleShape shape = m_shape;
    shape.radius = std::min({m_shape.radius, width() * 0.5, height() * 0.5});
    // Without a cut both sides are alike, and so is the cut off.
    if (!shape.cutsCorner) {
        shape.isMine = false;
        shape.cut = 0;
    }
    const int corner = int(std::ceil(std::max({shape.radius, shape.cut, 0.0}) * devicePixelRatio));
    const Side across{width(), corner, devicePixelRatio};
    const Side down{height(), corner, devicePixelRatio};
    const bool bordered = m_borderWidth > 0 && m_borderColor.alpha() > 0;
    const QRgba64 border = bordered ? m_borderColor.rgba64() : QRgba64();
    const double borderWidth = bordered ? m_borderWidth : 0.0;
    // A stretched side's length does not change the picture.
    const double paintedWidth = across.stretched() ? 0.0 : across.length;
    const double paintedHeight = down.stretched() ? 0.0 : down.length;

    Picture picture;
    picture.key = PaintedTextureCache::key('b', shape.isMine, shape.cutsCorner, shape.radius, shape.cut,
                                           m_color.rgba64(), border, borderWidth, devicePixelRatio, paintedWidth,
                                           paintedHeight);
    picture.pixelSize = QSize(across.pixels(), down.pixels());
    picture.paint = [shape, fill = m_color, borderColor = m_borderColor, borderWidth,
                     rect = QRectF(0, 0, across.painted(), down.painted())](QPainter &painter) {
        paintShape(&painter, shape.path(rect), fill, borderColor, borderWidth);
    };
    // Pixel for pixel: the stretched middle pieces must not blend with the corners.
    picture.filtering = QSGTexture::Nearest;
    for (const Side::Span &row : down.spans()) {
        for (const Side::Span &column : across.spans())
            picture.pieces.append({QRectF(column.sourceStart, row.sourceStart, column.sourceLength, row.sourceLength),
                                   QRectF(column.targetStart, row.targetStart, column.targetLength, row.targetLength)});
    }
    return picture;
}
