#pragma once

#include "wire/DecodingError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <concepts>
#include <optional>

template<typename T>
concept JsonRecord = requires(const T &value, const QJsonObject &json) {
    { value.toJson() } -> std::same_as<QJsonObject>;
    { T::fromJson(json) } -> std::same_as<T>;
};

// The one JSON coding of frames and stored files: compact, keys sorted, "/" unescaped,
// dates as UTC ISO 8601 with milliseconds.
namespace WireCoding {

QByteArray encodeObject(const QJsonObject &json);
// Throws DecodingError when the bytes are not one JSON object.
QJsonObject decodeObject(QByteArrayView bytes);

template<JsonRecord T>
QByteArray encode(const T &value)
{
    return encodeObject(value.toJson());
}

template<JsonRecord T>
T decode(QByteArrayView bytes)
{
    return T::fromJson(decodeObject(bytes));
}

// "2024-05-01T10:20:30.123Z": always three fractional digits, always "Z".
QString formatDate(const QDateTime &date);
// Reads the fractional and the plain UTC form; anything else gives no date.
std::optional<QDateTime> parseDate(QStringView text);

} // namespace WireCoding
