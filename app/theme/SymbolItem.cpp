#include "theme/SymbolItem.h"

#include "theme/Symbols.h"

#include <QPainter>
#include <QPen>

SymbolItem::SymbolItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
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

void SymbolItem::paint(QPainter *painter)
{
    const Symbols::Symbol symbol = Symbols::symbol(m_name);
    if (symbol.path.isEmpty())
        return;
    const double side = std::min(width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate((width() - side) / 2, (height() - side) / 2);
    painter->scale(side / Symbols::gridSize, side / Symbols::gridSize);
    if (symbol.strokeWidth > 0) {
        QPen pen(m_color, symbol.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->strokePath(symbol.path, pen);
    } else {
        painter->fillPath(symbol.path, m_color);
    }
}
