#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <QString>

class QPainter;

// The program's own symbols, so no icon theme is needed: SVG path data on a 24 × 24
// grid, one resource file per symbol, named like the symbol ("chevron.down.path").
// A file starts with "fill" or "stroke <width>" on its first line.
namespace Symbols {

constexpr double gridSize = 24.0;

struct Symbol {
    QPainterPath path;        // empty for an unknown name
    double strokeWidth = 0.0; // 0 for a filled symbol
};

// Read once per name and kept; safe from any thread.
Symbol symbol(const QString &name);

// Paints `symbol` in `color`, as large as fits in `size` and centred in it.
void paint(QPainter *painter, const Symbol &symbol, QSizeF size, const QColor &color);

} // namespace Symbols
