#include "theme/ChatBackdrop.h"

#include "theme/Palette.h"
#include "theme/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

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

void ChatBackdrop::paint(QPainter *painter)
{
    const bool dark = Theme::instance()->isDark();
    const QRectF frame = boundingRect();
    painter->fillRect(frame, Palette::color(Palette::Backdrop, dark));

    QColor accent = Palette::color(Palette::Accent, dark);
    QPainterPath dots;
    const double radius = dotDiameter / 2.0;
    const QList<double> columns = dotCentres(frame.width());
    for (const double y : dotCentres(frame.height())) {
        for (const double x : columns)
            dots.addEllipse(QPointF(x, y), radius, radius);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    accent.setAlphaF(0.07f);
    painter->fillPath(dots, accent);

    QLinearGradient glow(QPointF(frame.center().x(), frame.top()), frame.center());
    accent.setAlphaF(0.04f);
    glow.setColorAt(0.0, accent);
    accent.setAlphaF(0.0f);
    glow.setColorAt(1.0, accent);
    painter->fillRect(QRectF(frame.left(), frame.top(), frame.width(), frame.height() / 2.0), glow);
}
