#pragma once

#include "wire/DecodingError.h"
#include "wire/JsonReader.h"
#include "wire/JsonWriter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <concepts>
#include <optional>

template<typename T>
concept JsonRecord = requires(const T &value, JsonWriter &writer, JsonReader &reader) {
    value.writeJson(writer);
    { T::readJson(reader) } -> std::same_as<T>;
};

// The one JSON coding of frames and stored files: compact, keys sorted, "/" unescaped,
// dates as UTC ISO 8601 with milliseconds. Records stream straight to and from text.
namespace WireCoding {

// Any JSON object, as Qt's own writer would write it.
QByteArray encodeObject(const QJsonObject &json);
// Throws DecodingError when the bytes are not one JSON object.
QJsonObject decodeObject(QByteArrayView bytes);

template<JsonRecord T>
QByteArray encode(const T &value)
{
    JsonWriter writer;
    value.writeJson(writer);
    return writer.take();
}

// Throws DecodingError when the bytes are not one JSON object that reads as T.
template<JsonRecord T>
T decode(QByteArrayView bytes)
{
    JsonReader reader(bytes);
    T value = T::readJson(reader);
    reader.finish();
    return value;
}

// "2024-05-01T10:20:30.123Z": always three fractional digits, always "Z".
QString formatDate(const QDateTime &date);
inline constexpr qsizetype dateLength = 24;
// The same as dateLength bytes at `out`.
void formatDate(const QDateTime &date, char *out);
// Reads the fractional and the plain UTC form; anything else gives no date.
std::optional<QDateTime> parseDate(QStringView text);
std::optional<QDateTime> parseDate(QLatin1StringView text);

} // namespace WireCoding

// Declares the JSON coding of a record that reads and writes itself: readJson and
// writeJson stream it, fromJson and toJson go through its text.
#define QUILLO_JSON_OWN_CODING(Record)                                                                                 \
    static Record readJson(JsonReader &reader);                                                                        \
    void writeJson(JsonWriter &writer) const;                                                                          \
    static Record fromJson(const QJsonObject &json);                                                                   \
    QJsonObject toJson() const;

// Declares the JSON coding of a record coded member by member (QUILLO_JSON_FIELDS), which
// also reads into a record that holds its defaults: where a list keeps it.
#define QUILLO_JSON_CODING(Record)                                                                                     \
    QUILLO_JSON_OWN_CODING(Record)                                                                                     \
    static void readJson(JsonReader &reader, Record &into);

// Defines fromJson and toJson through the record's text.
#define QUILLO_JSON_OBJECT_FORM(Record)                                                                                \
    Record Record::fromJson(const QJsonObject &json)                                                                   \
    {                                                                                                                  \
        return WireCoding::decode<Record>(WireCoding::encodeObject(json));                                             \
    }                                                                                                                  \
    QJsonObject Record::toJson() const                                                                                 \
    {                                                                                                                  \
        return WireCoding::decodeObject(WireCoding::encode(*this));                                                    \
    }
