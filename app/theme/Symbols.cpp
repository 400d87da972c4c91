#include "theme/Symbols.h"

#include "theme/SvgPath.h"

#include <QFile>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace Symbols {

Symbol symbol(const QString &name)
{
    static QHash<QString, Symbol> loaded;
    if (const auto found = loaded.constFind(name); found != loaded.constEnd())
        return *found;

    Symbol symbol;
    QFile file(u":/Quillo/theme/symbols/"_s + name + u".path"_s);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString header = QString::fromUtf8(file.readLine()).trimmed();
        if (const auto path = parseSvgPath(QString::fromUtf8(file.readAll())))
            symbol.path = *path;
        if (header.startsWith(u"stroke "))
            symbol.strokeWidth = header.sliced(7).toDouble();
    }
    symbol.path.setFillRule(Qt::OddEvenFill);
    loaded.insert(name, symbol);
    return symbol;
}

} // namespace Symbols
