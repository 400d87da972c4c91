/*
 * Paints a filled shape with an optional border that never reaches outside its outline.
 */
#include "theme/ShapePainting.h"

#include <QPainter>
#include <QPen>

void paintShape(QPainter *painter, const QPainterPath &outline, const QColor &fill, const QColor &border,
                double borderWidth)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outline, fill);
    if (borderWidth <= 0.0 || border.alpha() == 0)
        return;
    // Gives the caller its own clip back afterwards.
    painter->save();
    painter->setClipPath(outline);
    // A width of 2 is stroked 4 wide; the clip hides the outer 2.
    painter->strokePath(outline, QPen(border, borderWidth * 2.0));
    painter->restore();
}
