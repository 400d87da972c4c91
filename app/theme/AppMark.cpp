/*
 * Paints the mark from vector shapes on a fixed grid, which the painter scales to the side asked
 * for. One drawing routine serves both the item, which centres it in its bounds, and the image,
 * which can add a badge on top.
 */
#include "theme/AppMark.h"

#include "theme/Chamfered.h"
#include "theme/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The mark is drawn on a 128 unit grid, like the launcher icon.
constexpr double grid = 128.0;
// Given without alpha: QColor ignores that byte of a QRgb and makes the colour opaque.
constexpr QRgb markColor = 0xC93A73;
constexpr QRgb bubbleColor = 0xFFFFFF;

QPainterPath bubble()
{
    QPainterPath body;
    body.addRoundedRect(QRectF(30, 40, 68, 44), 8, 8);
    QPainterPath tail;
    // The tail starts at 83, one unit inside the body, whose lower edge is at 84, so the two unite
    // into one outline.
    tail.moveTo(62, 83);
    tail.lineTo(46, 96);
    tail.lineTo(46, 83);
    tail.closeSubpath();
    return body.united(tail);
}

} // namespace

AppMark::AppMark(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AppMark::paint(QPainter *painter)
{
    // The largest square that fits: an item of 100 by 60 gets a side of 60, moved 20 to the right.
    const double side = std::min(width(), height());
    painter->save();
    painter->translate((width() - side) / 2, (height() - side) / 2);
    paintMark(painter, side);
    painter->restore();
}

void AppMark::paintMark(QPainter *painter, double side)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->scale(side / grid, side / grid);
    painter->fillPath(Chamfered{25.0 / 112.0}.path(QRectF(8, 8, 112, 112)), QColor(markColor));
    painter->fillPath(bubble(), QColor(bubbleColor));
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(markColor));
    for (const double x : {50.0, 64.0, 78.0})
        painter->drawEllipse(QPointF(x, 62), 5, 5);
    painter->restore();
}

QImage AppMark::image(int side, const QString &badge)
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and the mark does not cover the whole square.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintMark(&painter, side);
    if (!badge.isEmpty()) {
        // Set again because paintMark restored the painter's state before returning.
        painter.setRenderHint(QPainter::Antialiasing);
        // At side 64 the height is 32 and the font 23 pixels. A badge text up to 16 wide leaves a
        // circle of 32; a longer one stretches it leftwards, to 64 at most.
        const double height = side * 0.5;
        QFont font = painter.font();
        font.setPixelSize(std::max(7, int(height * 0.72)));
        font.setBold(true);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(badge);
        const double width = std::min<double>(side, std::max(height, textWidth + height * 0.5));
        const QRectF disc(side - width, 0, width, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::color(Palette::Red, false));
        painter.drawRoundedRect(disc, height / 2, height / 2);
        painter.setPen(Qt::white);
        painter.setFont(font);
        painter.drawText(disc, Qt::AlignCenter, badge);
    }
    return picture;
}
