#include "theme/ChatBackdrop.h"

#include "theme/Palette.h"
#include "theme/Theme.h"

#include <QLinearGradient>
#include <QPainter>

ChatBackdrop::ChatBackdrop(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setOpaquePainting(true);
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

const QImage &ChatBackdrop::dotTile(const QColor &color, qreal pixelRatio)
{
    if (m_tile.isNull() || m_tileColor != color || m_tileRatio != pixelRatio) {
        const int side = qRound(dotSpacing * pixelRatio);
        m_tile = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        m_tile.setDevicePixelRatio(pixelRatio);
        m_tile.fill(Qt::transparent);
        QPainter tile(&m_tile);
        tile.setRenderHint(QPainter::Antialiasing);
        tile.setPen(Qt::NoPen);
        tile.setBrush(color);
        // The cell's dot, and the parts of its neighbours' that reach into the cell.
        const double radius = dotDiameter / 2.0;
        for (const double x : {firstDotCentre, firstDotCentre + dotSpacing}) {
            for (const double y : {firstDotCentre, firstDotCentre + dotSpacing})
                tile.drawEllipse(QPointF(x, y), radius, radius);
        }
        m_tileColor = color;
        m_tileRatio = pixelRatio;
    }
    return m_tile;
}

void ChatBackdrop::paint(QPainter *painter)
{
    const bool dark = Theme::instance()->isDark();
    const QRectF frame = boundingRect();
    painter->fillRect(frame, Palette::color(Palette::Backdrop, dark));

    QColor accent = Palette::color(Palette::Accent, dark);
    accent.setAlphaF(0.07f);
    const double radius = dotDiameter / 2.0;
    const QList<double> columns = dotCentres(frame.width());
    const QList<double> rows = dotCentres(frame.height());
    if (!columns.isEmpty() && !rows.isEmpty()) {
        const QRectF grid(0, 0, std::min(frame.width(), columns.last() + radius),
                          std::min(frame.height(), rows.last() + radius));
        painter->fillRect(grid, QBrush(dotTile(accent, painter->device()->devicePixelRatioF())));
    }

    QLinearGradient glow(QPointF(frame.center().x(), frame.top()), frame.center());
    accent.setAlphaF(0.04f);
    glow.setColorAt(0.0, accent);
    accent.setAlphaF(0.0f);
    glow.setColorAt(1.0, accent);
    painter->fillRect(QRectF(frame.left(), frame.top(), frame.width(), frame.height() / 2.0), glow);
}
