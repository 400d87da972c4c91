#pragma once

#include "wire/WireCoding.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Typed access to the fields of a JSON object. QJsonValue's getters answer a
// default on a wrong type, so every read here checks the JSON type first.
namespace JsonFields {

template<typename T>
struct Coding;

[[noreturn]] void fail(QLatin1StringView key, const char *expected);

template<>
struct Coding<QString> {
    static QString read(const QJsonValue &value, QLatin1StringView key)
    {
        if (!value.isString())
            fail(key, "una stringa");
        return value.toString();
    }
    static QJsonValue write(const QString &value) { return value; }
};

template<>
struct Coding<qint64> {
    static qint64 read(const QJsonValue &value, QLatin1StringView key)
    {
        if (!value.isDouble())
            fail(key, "un intero");
        // toInteger() answers 0 for fractions and out-of-range numbers; only a whole
        // number in range reads back as the same value.
        const qint64 integer = value.toInteger();
        if (double(integer) != value.toDouble())
            fail(key, "un intero");
        return integer;
    }
    static QJsonValue write(qint64 value) { return value; }
};

template<>
struct Coding<bool> {
    static bool read(const QJsonValue &value, QLatin1StringView key)
    {
        if (!value.isBool())
            fail(key, "un booleano");
        return value.toBool();
    }
    static QJsonValue write(bool value) { return value; }
};

template<>
struct Coding<QDateTime> {
    static QDateTime read(const QJsonValue &value, QLatin1StringView key)
    {
        if (!value.isString())
            fail(key, "una data");
        const QString text = value.toString();
        if (auto date = WireCoding::parseDate(text))
            return *date;
        throw DecodingError(QStringLiteral("Data non valida: ") + text);
    }
    static QJsonValue write(const QDateTime &value) { return WireCoding::formatDate(value); }
};

template<JsonRecord T>
struct Coding<T> {
    static T read(const QJsonValue &value, QLatin1StringView key)
    {
        if (!value.isObject())
            fail(key, "un oggetto");
        return T::fromJson(value.toObject());
    }
    static QJsonValue write(const T &value) { return value.toJson(); }
};

template<typename T>
struct Coding<QList<T>> {
    static QList<T> read(const QJsonValue &value, QLatin1StringView key)
    {
        if (!value.isArray())
            fail(key, "una lista");
        const QJsonArray array = value.toArray();
        QList<T> list;
        list.reserve(array.size());
        for (const QJsonValue &element : array)
            list.append(Coding<T>::read(element, key));
        return list;
    }
    static QJsonValue write(const QList<T> &list)
    {
        QJsonArray array;
        for (const T &element : list)
            array.append(Coding<T>::write(element));
        return array;
    }
};

template<>
struct Coding<QMap<QString, qint64>> {
    static QMap<QString, qint64> read(const QJsonValue &value, QLatin1StringView key)
    {
        if (!value.isObject())
            fail(key, "un oggetto");
        const QJsonObject object = value.toObject();
        QMap<QString, qint64> map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), Coding<qint64>::read(it.value(), key));
        return map;
    }
    static QJsonValue write(const QMap<QString, qint64> &map)
    {
        QJsonObject object;
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), it.value());
        return object;
    }
};

// A key that must be present, not null and of its type.
template<typename T>
T required(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        throw DecodingError(QLatin1String("Manca la chiave \"%1\"").arg(key));
    return Coding<T>::read(value, key);
}

// A missing or null key reads as absent; a present one must be of its type.
template<typename T>
std::optional<T> optional(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return Coding<T>::read(value, key);
}

template<typename T>
T withDefault(const QJsonObject &json, QLatin1StringView key, T fallback)
{
    return optional<T>(json, key).value_or(std::move(fallback));
}

template<typename T>
void write(QJsonObject &json, QLatin1StringView key, const T &value)
{
    json.insert(key, Coding<T>::write(value));
}

// Absent optionals are left out, never written as null.
template<typename T>
void write(QJsonObject &json, QLatin1StringView key, const std::optional<T> &value)
{
    if (value)
        json.insert(key, Coding<T>::write(*value));
}

} // namespace JsonFields
