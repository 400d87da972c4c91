#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

// The program's own mark: a speech bubble on the accent's cut-cornered square, the
// picture of its launcher icon. Drawn, so it is sharp at any size.
class AppMark : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AppMark(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // Draws the mark into a square of `side` starting at the painter's origin.
    static void paintMark(QPainter *painter, double side);
    // The mark at `side` pixels with `badge` in a red disc at its top right corner, or
    // without a disc when `badge` is empty.
    static QImage image(int side, const QString &badge = {});
};
