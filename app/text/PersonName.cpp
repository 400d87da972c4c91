/*
 * Takes the first word by returning from the loop's first pass.
 */
#include "text/PersonName.h"

QString firstName(const QString &name)
{
    for (const QStringView piece : QStringView(name).tokenize(u' ', Qt::SkipEmptyParts))
        return piece.toString();
    return name;
}
