#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// A rectangle with its four corners cut off at 45 degrees; `cut` is a fraction of the
// shorter side, unclamped.
struct Chamfered {
    double cut = 0.0;

    QPainterPath path(const QRectF &rect) const;
};

// A filled chamfered rectangle, optionally outlined along its inner edge.
class ChamferedShape : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double cut READ cut WRITE setCut NOTIFY cutChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)

public:
    explicit ChamferedShape(QQuickItem *parent = nullptr);

    double cut() const { return m_shape.cut; }
    void setCut(double cut);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void cutChanged();
    void colorChanged();
    void borderColorChanged();
    void borderWidthChanged();

private:
    Chamfered m_shape;
    QColor m_color = Qt::black;
    QColor m_borderColor = Qt::transparent;
    double m_borderWidth = 0.0;
};
