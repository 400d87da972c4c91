/*
 * Describes a named symbol as a keyed picture for the texture item to show. The setters request an
 * update only on a real change, and picture() works from the values then current.
 */
#include "theme/SymbolItem.h"

#include "theme/Symbols.h"

#include <cmath>

SymbolItem::SymbolItem(QQuickItem *parent)
    : PaintedTextureItem(parent)
{
}

void SymbolItem::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    update();
    Q_EMIT nameChanged();
}

void SymbolItem::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

PaintedTextureItem::Picture SymbolItem::picture(qreal devicePixelRatio) const
{
    const Symbols::Symbol symbol = Symbols::symbol(m_name);
    // Nothing for a name the set lacks.
    if (symbol.path.isEmpty())
        return {};
    const QSizeF size = this->size();
    Picture picture;
    // The key takes in all that the painting depends on; without one of these values, different
    // pictures could share a key.
    picture.key = PaintedTextureCache::key('s', size.width(), size.height(), m_color.rgba64(), devicePixelRatio);
    picture.key += m_name.toUtf8();
    picture.pixelSize = QSize(int(std::ceil(size.width() * devicePixelRatio)),
                              int(std::ceil(size.height() * devicePixelRatio)));
    picture.paint = [symbol, color = m_color, size](QPainter &painter) {
        Symbols::paint(&painter, symbol, size, color);
    };
    // Dividing the rounded-up size back keeps one texel per device pixel: 15 wide at ratio 1.5
    // needs 22.5, so 23 pixels, shown 15.33 wide.
    const QSizeF shownSize = QSizeF(picture.pixelSize) / devicePixelRatio;
    picture.pieces = {{QRectF(QPointF(), picture.pixelSize), QRectF(QPointF(), shownSize)}};
    picture.filtering = smooth() ? QSGTexture::Linear : QSGTexture::Nearest;
    return picture;
}
