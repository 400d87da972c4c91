#pragma once

#include <QColor>
#include <QPainterPath>

class QPainter;

// Fills an outline and strokes it along its inner edge, the way every shape of the
// theme is drawn: the stroke is clipped to the outline and drawn at twice the width.
void paintShape(QPainter *painter, const QPainterPath &outline, const QColor &fill, const QColor &border,
                double borderWidth);
