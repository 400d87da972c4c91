/*
 * Makes identifier strings from random UUIDs, on Qt's own generator.
 */
#include "support/Identifier.h"

#include <QUuid>

QString makeID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
