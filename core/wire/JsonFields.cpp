#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

void JsonFields::fail(QLatin1StringView key, const char *expected)
{
    throw DecodingError(u"La chiave \"%1\" non è %2"_s.arg(key, QLatin1StringView(expected)));
}
