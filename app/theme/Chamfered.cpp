/*
 * Builds an eight-sided outline for a rectangle and paints it as a Qt Quick item. A setter given a
 * new value stores it, asks for a repaint and then emits its signal. The outline is not kept
 * between paints: each one builds it again from the item's current bounds.
 */
#include "theme/Chamfered.h"

#include "theme/ShapePainting.h"

#include <QPainter>

QPainterPath Chamfered::path(const QRectF &rect) const
{
    // Both legs of a corner get this one length: a cut of 0.25 on 40 by 20 gives 5. At 0.5 the
    // shorter sides shrink to points, and beyond that the edges cross.
    const double c = cut * std::min(rect.width(), rect.height());
    QPainterPath path;
    path.moveTo(rect.left() + c, rect.top());
    path.lineTo(rect.right() - c, rect.top());
    path.lineTo(rect.right(), rect.top() + c);
    path.lineTo(rect.right(), rect.bottom() - c);
    path.lineTo(rect.right() - c, rect.bottom());
    path.lineTo(rect.left() + c, rect.bottom());
    path.lineTo(rect.left(), rect.bottom() - c);
    path.lineTo(rect.left(), rect.top() + c);
    path.closeSubpath();
    return path;
}

ChamferedShape::ChamferedShape(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ChamferedShape::setCut(double cut)
{
    if (qFuzzyCompare(m_shape.cut, cut))
        return;
    m_shape.cut = cut;
    update();
    Q_EMIT cutChanged();
}

void ChamferedShape::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void ChamferedShape::setBorderColor(const QColor &color)
{
    if (m_borderColor == color)
        return;
    m_borderColor = color;
    update();
    Q_EMIT borderColorChanged();
}

void ChamferedShape::setBorderWidth(double width)
{
    if (qFuzzyCompare(m_borderWidth, width))
        return;
    m_borderWidth = width;
    update();
    Q_EMIT borderWidthChanged();
}

void ChamferedShape::paint(QPainter *painter)
{
    paintShape(painter, m_shape.path(boundingRect()), m_color, m_borderColor, m_borderWidth);
}
