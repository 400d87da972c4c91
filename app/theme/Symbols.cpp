#include "theme/Symbols.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

Symbols::Symbol Symbols::symbol(const QString &name)
{
    static QHash<QString, Symbol> loaded;
    if (const auto found = loaded.constFind(name); found != loaded.constEnd())
        return *found;

    Symbol symbol;
    QFile file(u":/Quillo/theme/symbols/"_s + name + u".path"_s);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString header = QString::fromUtf8(file.readLine()).trimmed();
        symbol.path = QString::fromUtf8(file.readAll()).simplified();
        if (header.startsWith(u"stroke "))
            symbol.strokeWidth = header.sliced(7).toDouble();
    }
    loaded.insert(name, symbol);
    return symbol;
}
