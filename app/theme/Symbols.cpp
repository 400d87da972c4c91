/*
 * Loads symbols from resource files into a table shared by all threads under one mutex, and paints
 * them scaled from grid units. Callers get a copy, so painting needs no lock.
 */
#include "theme/Symbols.h"

#include "theme/SvgPath.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPen>

using namespace Qt::Literals::StringLiterals;

namespace Symbols {

Symbol symbol(const QString &name)
{
    // Painted on the render thread of every window.
    static QMutex mutex;
    static QHash<QString, Symbol> loaded;
    QMutexLocker lock(&mutex);
    if (const auto found = loaded.constFind(name); found != loaded.constEnd())
        return *found;

    Symbol symbol;
    QFile file(u":/Quillo/theme/symbols/"_s + name + u".path"_s);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString header = QString::fromUtf8(file.readLine()).trimmed();
        if (const auto path = parseSvgPath(QString::fromUtf8(file.readAll())))
            symbol.path = *path;
        // "stroke 1.5" gives 1.5 after the seven characters of the prefix; any other header leaves
        // 0, which paint() takes as filled.
        if (header.startsWith(u"stroke "))
            symbol.strokeWidth = header.sliced(7).toDouble();
    }
    symbol.path.setFillRule(Qt::OddEvenFill);
    // A missing or unreadable symbol is kept too, with its empty path, so its file is not tried
    // again.
    loaded.insert(name, symbol);
    return symbol;
}

void paint(QPainter *painter, const Symbol &symbol, QSizeF size, const QColor &color)
{
    const double side = std::min(size.width(), size.height());
    painter->setRenderHint(QPainter::Antialiasing);
    // In a 48 × 24 area the side is 24, so the grid starts at x = 12. The scale that follows also
    // applies to the pen width.
    painter->translate((size.width() - side) / 2, (size.height() - side) / 2);
    painter->scale(side / gridSize, side / gridSize);
    if (symbol.strokeWidth > 0) {
        QPen pen(color, symbol.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->strokePath(symbol.path, pen);
    } else {
        painter->fillPath(symbol.path, color);
    }
}

} // namespace Symbols
