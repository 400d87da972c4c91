#include "wire/JsonFields.h"

void JsonFields::fail(QLatin1StringView key, const char *expected)
{
    throw DecodingError(QLatin1String("La chiave \"%1\" non contiene %2").arg(key, QLatin1String(expected)));
}
