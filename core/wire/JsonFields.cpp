/*
 * Raises the shared decoding errors and reads integers and dates, checking the JSON type before
 * taking the value.
 */
#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

void JsonFields::fail(QLatin1StringView key, const char *expected)
{
    throw DecodingError(u"La chiave \"%1\" non è %2"_s.arg(key, QLatin1StringView(expected)));
}

void JsonFields::missing(QLatin1StringView key)
{
    throw DecodingError(QLatin1String("Manca la chiave \"%1\"").arg(key));
}

qint64 JsonFields::Coding<qint64>::read(JsonReader &reader, const Key &key)
{
    if (reader.peek() != JsonReader::Type::Number)
        fail(key.name, "un intero");
    // A fraction such as 1.5 is a Number too, so the type check alone is not enough.
    const JsonReader::Number number = reader.readNumber();
    if (!number.isInteger)
        fail(key.name, "un intero");
    return number.integer;
}

QDateTime JsonFields::Coding<QDateTime>::read(JsonReader &reader, const Key &key)
{
    if (reader.peek() != JsonReader::Type::String)
        fail(key.name, "una data");
    // Parsing views the bytes as Latin-1, without converting them; the error decodes them as UTF-8
    // to show the text as sent.
    const QByteArrayView text = reader.readText();
    if (auto date = WireCoding::parseDate(QLatin1StringView(text)))
        return *date;
    throw DecodingError(u"Data non valida: "_s + QString::fromUtf8(text));
}
