#pragma once

#include "theme/PaintedTextureItem.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// The outline of a message bubble: a rounded rectangle whose bottom corner on the
// author's side (right for one's own) can be cut off straight, marking the last bubble
// of a run. The radius is limited to half the shorter side; the cut is unclamped.
struct BubbleShape {
    bool isMine = false;
    bool cutsCorner = false;
    double radius = 0.0;
    double cut = 0.0;

    QPainterPath path(const QRectF &rect) const;
};

// A bubble filled with one colour, optionally outlined along its inner edge. With
// `fades` on, a new colour is reached in a short fade, `color` reading the colour on
// the way; the animation is made on the first fade, so a list of bubbles that never
// change colour carries none. Drawn in nine pieces of a picture the size of its corners,
// the middle ones stretched, so bubbles of one look share it whatever their size.
class BubbleBackground : public PaintedTextureItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isMine READ isMine WRITE setIsMine NOTIFY shapeChanged)
    Q_PROPERTY(bool cutsCorner READ cutsCorner WRITE setCutsCorner NOTIFY shapeChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY shapeChanged)
    Q_PROPERTY(double cut READ cut WRITE setCut NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
    Q_PROPERTY(bool fades READ fades WRITE setFades NOTIFY fadesChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY shapeChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY shapeChanged)

public:
    explicit BubbleBackground(QQuickItem *parent = nullptr);

    bool isMine() const { return m_shape.isMine; }
    void setIsMine(bool isMine);
    bool cutsCorner() const { return m_shape.cutsCorner; }
    void setCutsCorner(bool cutsCorner);
    double radius() const { return m_shape.radius; }
    void setRadius(double radius);
    double cut() const { return m_shape.cut; }
    void setCut(double cut);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool fades() const { return m_fades; }
    void setFades(bool fades);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);

Q_SIGNALS:
    void shapeChanged();
    void fadesChanged();

protected:
    Picture picture(qreal devicePixelRatio) const override;

private:
    template<typename T>
    void change(T &field, const T &value);

    BubbleShape m_shape;
    QColor m_color = Qt::white;
    bool m_fades = false;
    QVariantAnimation *m_fade = nullptr;
    QColor m_borderColor = Qt::transparent;
    double m_borderWidth = 0.0;
};
