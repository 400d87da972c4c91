#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The background of every conversation: the backdrop colour, a fine grid of accent
// dots from the top-left corner, and a faint accent glow fading out towards the middle.
class ChatBackdrop : public QQuickPaintedItem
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

    void paint(QPainter *painter) override;

private:
    // One cell of the grid, made once per colour and pixel ratio: filling the frame
    // with it is far quicker than painting every dot.
    const QImage &dotTile(const QColor &color, qreal pixelRatio);

    QImage m_tile;
    QColor m_tileColor;
    qreal m_tileRatio = 0;
};
