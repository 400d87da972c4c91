#pragma once

#include <QPainterPath>
#include <QString>

// The program's own symbols, so no icon theme is needed: SVG path data on a 24 × 24
// grid, one resource file per symbol, named like the symbol ("chevron.down.path").
// A file starts with "fill" or "stroke <width>" on its first line.
namespace Symbols {

constexpr double gridSize = 24.0;

struct Symbol {
    QPainterPath path;        // empty for an unknown name
    double strokeWidth = 0.0; // 0 for a filled symbol
};

// Read once per name and kept.
Symbol symbol(const QString &name);

} // namespace Symbols
