#include "theme/BubbleShape.h"

#include "theme/ShapePainting.h"

#include <QPainter>

#include <chrono>

namespace {

constexpr std::chrono::milliseconds fadeDuration{400};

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
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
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

void BubbleBackground::paint(QPainter *painter)
{
    paintShape(painter, m_shape.path(boundingRect()), m_color, m_borderColor, m_borderWidth);
}
