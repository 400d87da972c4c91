#pragma once

#include "wire/WireCoding.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

// The JSON coding of records, member by member. A record lists its members once, sorted
// by key, and that list both reads and writes it (QUILLO_JSON_FIELDS). Every read
// checks the JSON type first and names the key when it is wrong.
namespace JsonFields {

// A member's key, and whether its texts are identifiers that one reading interns.
struct Key {
    QLatin1StringView name;
    bool identifier = false;
};

[[noreturn]] void fail(QLatin1StringView key, const char *expected);
[[noreturn]] void missing(QLatin1StringView key);

template<typename T>
struct Coding;

template<>
struct Coding<QString> {
    static QString read(JsonReader &reader, const Key &key)
    {
        if (reader.peek() != JsonReader::Type::String)
            fail(key.name, "una stringa");
        return key.identifier ? reader.readIdentifier() : reader.readString();
    }
    static void write(JsonWriter &writer, const QString &value) { writer.string(value); }
};

template<>
struct Coding<qint64> {
    // A whole number within 64 bits, in whatever form Qt reads as one.
    static qint64 read(JsonReader &reader, const Key &key);
    static void write(JsonWriter &writer, qint64 value) { writer.integer(value); }
};

template<>
struct Coding<bool> {
    static bool read(JsonReader &reader, const Key &key)
    {
        if (reader.peek() != JsonReader::Type::Boolean)
            fail(key.name, "un booleano");
        return reader.readBoolean();
    }
    static void write(JsonWriter &writer, bool value) { writer.boolean(value); }
};

template<>
struct Coding<QDateTime> {
    static QDateTime read(JsonReader &reader, const Key &key);
    static void write(JsonWriter &writer, const QDateTime &value) { writer.date(value); }
};

template<JsonRecord T>
struct Coding<T> {
    static T read(JsonReader &reader, const Key &key)
    {
        if (reader.peek() != JsonReader::Type::Object)
            fail(key.name, "un oggetto");
        return T::readJson(reader);
    }
    static void write(JsonWriter &writer, const T &value) { value.writeJson(writer); }
};

// Elements are read with the list's key, so a list of identifiers interns them.
template<typename T>
struct Coding<QList<T>> {
    static QList<T> read(JsonReader &reader, const Key &key)
    {
        if (reader.peek() != JsonReader::Type::Array)
            fail(key.name, "una lista");
        reader.enterArray();
        // Lists read one after the other tend to be alike: the last one's length guesses
        // this one's, to spare growing. A cached list is kept for long: no spare room.
        static thread_local qsizetype lastLength = 0;
        QList<T> list;
        list.reserve(lastLength);
        while (reader.nextElement()) {
            // A record is read where it stays, not moved there.
            if constexpr (requires(T &into) { T::readJson(reader, into); }) {
                if (reader.peek() != JsonReader::Type::Object)
                    fail(key.name, "un oggetto");
                T::readJson(reader, list.emplaceBack());
            } else {
                list.append(Coding<T>::read(reader, key));
            }
        }
        lastLength = list.size();
        if (list.capacity() > list.size())
            list.squeeze();
        return list;
    }
    static void write(JsonWriter &writer, const QList<T> &list)
    {
        writer.beginArray();
        for (const T &element : list)
            Coding<T>::write(writer, element);
        writer.endArray();
    }
};

// A map keyed by text, in key order: `keep` chooses the entries and `writeValue`
// writes the value of each.
template<typename Map, typename Keep, typename WriteValue>
void writeMap(JsonWriter &writer, const Map &map, Keep keep, WriteValue writeValue)
{
    std::vector<typename Map::const_iterator> entries;
    entries.reserve(size_t(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (keep(it.value()))
            entries.push_back(it);
    }
    // A hash holds its keys in no order; other maps walk in key order.
    if constexpr (std::is_same_v<Map, QHash<QString, typename Map::mapped_type>>)
        std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.key() < b.key(); });
    writer.beginObject();
    for (const auto &entry : entries) {
        writer.key(QStringView(entry.key()));
        writeValue(writer, entry.value());
    }
    writer.endObject();
}

// Qt's parser kept the last of equal keys, and so does this reading: a member whose
// value does not read is passed over and its fault set aside, dropped when a later
// member of the same key reads, raised at the end of the object otherwise.
template<typename Name>
class SetAsideFaults
{
public:
    // Reads the value that comes next with `read`.
    template<typename Read>
    void read(JsonReader &reader, const Name &name, Read read)
    {
        const JsonReader::Mark start = reader.mark();
        try {
            read();
        } catch (DecodingError &fault) {
            // Broken JSON, not a wrong value, fails here at once.
            reader.rewind(start);
            reader.skipValue();
            drop(name);
            m_faults.emplace_back(name, std::move(fault));
            return;
        }
        if (!m_faults.empty())
            drop(name);
    }
    // Throws the first fault that no later member replaced.
    void raise()
    {
        if (!m_faults.empty())
            throw std::move(m_faults.front().second);
    }

private:
    void drop(const Name &name)
    {
        std::erase_if(m_faults, [&](const auto &fault) { return fault.first == name; });
    }

    std::vector<std::pair<Name, DecodingError>> m_faults;
};

// Maps are keyed by identifiers; a key that comes twice keeps its last value.
template<typename Map>
struct IdentifierMapCoding {
    using T = typename Map::mapped_type;
    static constexpr bool sizedAhead = requires(Map &map) {
        map.reserve(qsizetype());
        map.squeeze();
    };

    static Map read(JsonReader &reader, const Key &key)
    {
        if (reader.peek() != JsonReader::Type::Object)
            fail(key.name, "un oggetto");
        reader.enterObject();
        Map map;
        // Maps read one after the other tend to be alike, as lists do.
        static thread_local qsizetype lastSize = 0;
        if constexpr (sizedAhead)
            map.reserve(lastSize);
        SetAsideFaults<QString> faults;
        while (reader.nextKey()) {
            const QString id = reader.keyIdentifier();
            faults.read(reader, id, [&] {
                T value = Coding<T>::read(reader, key);
                // Keys come sorted, so each one goes at the end of an ordered map.
                if constexpr (std::is_same_v<Map, QMap<QString, T>>)
                    map.insert(map.cend(), id, std::move(value));
                else
                    map.insert(id, std::move(value));
            });
        }
        faults.raise();
        if constexpr (sizedAhead) {
            if (lastSize > map.size())
                map.squeeze();
            lastSize = map.size();
        }
        return map;
    }
    static void write(JsonWriter &writer, const Map &map)
    {
        writeMap(
            writer, map, [](const T &) { return true; },
            [](JsonWriter &to, const T &value) { Coding<T>::write(to, value); });
    }
};

template<typename T>
struct Coding<QMap<QString, T>> : IdentifierMapCoding<QMap<QString, T>> {
};

template<typename T>
struct Coding<QHash<QString, T>> : IdentifierMapCoding<QHash<QString, T>> {
};

// How a member reads when its key is missing or null: Required fails, Optional (a
// std::optional member) is absent, Defaulted keeps the member's default. Absent
// optionals are left out when writing, never written as null.
enum class Presence { Required, Optional, Defaulted };

template<typename Record, typename Member>
struct Field {
    Key key;
    Member Record::*member;
    Presence presence;
};

template<typename Record, typename Member>
constexpr Field<Record, Member> required(QLatin1StringView name, Member Record::*member)
{
    return {{name}, member, Presence::Required};
}

template<typename Record, typename Member>
constexpr Field<Record, std::optional<Member>> optional(QLatin1StringView name, std::optional<Member> Record::*member)
{
    return {{name}, member, Presence::Optional};
}

template<typename Record, typename Member>
constexpr Field<Record, Member> defaulted(QLatin1StringView name, Member Record::*member)
{
    return {{name}, member, Presence::Defaulted};
}

template<typename Record, typename Member>
constexpr Field<Record, Member> identifier(Field<Record, Member> field)
{
    field.key.identifier = true;
    return field;
}

template<typename... Fields>
constexpr bool sortedByKey(const std::tuple<Fields...> &fields)
{
    const std::array<QLatin1StringView, sizeof...(Fields)> names =
        std::apply([](const auto &...field) { return std::array{field.key.name...}; }, fields);
    for (std::size_t i = 1; i < names.size(); ++i) {
        const auto &a = names[i - 1];
        const auto &b = names[i];
        const std::size_t common = std::size_t(std::min(a.size(), b.size()));
        std::size_t at = 0;
        while (at < common && a.data()[at] == b.data()[at])
            ++at;
        const bool less = at < common ? a.data()[at] < b.data()[at] : a.size() < b.size();
        if (!less)
            return false;
    }
    return true;
}

template<typename T>
struct IsOptional : std::false_type {
};
template<typename T>
struct IsOptional<std::optional<T>> : std::true_type {
};

// Reads one member; false when it was null and so counts as missing.
template<typename Record, typename Member>
bool readMember(JsonReader &reader, Record &record, const Field<Record, Member> &field)
{
    if (reader.peek() == JsonReader::Type::Null) {
        reader.readNull();
        record.*field.member = Member{};
        return false;
    }
    if constexpr (IsOptional<Member>::value)
        record.*field.member = Coding<typename Member::value_type>::read(reader, field.key);
    else
        record.*field.member = Coding<Member>::read(reader, field.key);
    return true;
}

template<typename Record, typename Member>
void writeMember(JsonWriter &writer, const Record &record, const Field<Record, Member> &field)
{
    const Member &value = record.*field.member;
    if constexpr (IsOptional<Member>::value) {
        if (value) {
            writer.key(field.key.name);
            Coding<typename Member::value_type>::write(writer, *value);
        }
    } else {
        writer.key(field.key.name);
        Coding<Member>::write(writer, value);
    }
}

// Reads the object that comes next into a record made with its defaults, or into the
// one given, which must hold them. Unknown keys are skipped; the last of
// two equal keys wins. Fails on the first member of a wrong type that no later member
// of its key replaces, or for a required member that is missing or null.
template<typename Record, typename... Fields>
void readFields(JsonReader &reader, const std::tuple<Fields...> &fields, Record &record)
{
    constexpr std::size_t count = sizeof...(Fields);
    static_assert(count <= 32);
    const std::array<QLatin1StringView, count> names =
        std::apply([](const auto &...field) { return std::array{field.key.name...}; }, fields);

    const auto named = [&](std::size_t index, QByteArrayView key) {
        return names[index].size() == key.size() && std::memcmp(names[index].data(), key.data(), size_t(key.size())) == 0;
    };

    quint32 present = 0;
    SetAsideFaults<std::size_t> faults;
    std::size_t expected = 0; // keys mostly come in the list's order
    reader.enterObject();
    while (reader.nextKey(expected < count ? names[expected] : QLatin1StringView())) {
        std::size_t index = expected < count && reader.keyIsExpected() ? expected : count;
        if (index == count) {
            const QByteArrayView key = reader.keyText();
            for (std::size_t i = 0; index == count && i < count; ++i) {
                if (named(i, key))
                    index = i;
            }
        }
        if (index == count) {
            reader.skipValue();
            continue;
        }
        expected = index + 1;
        const auto readAt = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
            if (readMember(reader, record, std::get<I>(fields)))
                present |= 1u << I;
            else
                present &= ~(1u << I);
        };
        faults.read(reader, index, [&] {
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                (void)((index == I && (readAt(std::integral_constant<std::size_t, I>()), true)) || ...);
            }(std::index_sequence_for<Fields...>());
        });
    }
    faults.raise();
    std::apply(
        [&](const auto &...field) {
            std::size_t i = 0;
            ((field.presence == Presence::Required && !(present & 1u << i) ? missing(field.key.name) : void(), ++i),
             ...);
        },
        fields);
}

template<typename Record, typename... Fields>
Record readFields(JsonReader &reader, const std::tuple<Fields...> &fields)
{
    Record record{};
    readFields(reader, fields, record);
    return record;
}

// One required member of the object that comes next, wherever it stands (the last of
// equal keys), for a first look at an object that is read afterwards: the rest of the
// object is passed over unchecked, and the reader ends up behind it.
template<typename T>
T requiredMember(JsonReader &reader, QLatin1StringView name)
{
    std::optional<T> value;
    SetAsideFaults<bool> faults;
    reader.enterObject();
    while (reader.nextKey(name)) {
        if (!reader.keyIsExpected() && reader.keyText() != QByteArrayView(name)) {
            reader.passOver();
            continue;
        }
        faults.read(reader, true, [&] {
            if (reader.peek() == JsonReader::Type::Null) {
                reader.readNull();
                value.reset();
            } else {
                value = Coding<T>::read(reader, {name});
            }
        });
    }
    faults.raise();
    if (!value)
        missing(name);
    return std::move(*value);
}

template<typename Record, typename... Fields>
void writeFields(JsonWriter &writer, const Record &record, const std::tuple<Fields...> &fields)
{
    writer.beginObject();
    std::apply([&](const auto &...field) { (writeMember(writer, record, field), ...); }, fields);
    writer.endObject();
}

// A frame: its payload's members with "type" among them. A payload that is no record
// (a frame that carries nothing) is an object with "type" alone.
template<typename Payload>
void writeFrame(JsonWriter &writer, QString type, const Payload &payload)
{
    writer.mergeMember(QLatin1StringView("type"), [type = std::move(type)](JsonWriter &to) { to.string(type); });
    std::visit(
        [&](const auto &record) {
            if constexpr (JsonRecord<std::decay_t<decltype(record)>>) {
                record.writeJson(writer);
            } else {
                writer.beginObject();
                writer.endObject();
            }
        },
        payload);
}

} // namespace JsonFields

// Defines a record's readJson, writeJson, fromJson and toJson from its member list.
#define QUILLO_JSON_FIELDS(Record, fields)                                                                             \
    static_assert(JsonFields::sortedByKey(fields), "members must be listed in key order");                            \
    Record Record::readJson(JsonReader &reader)                                                                        \
    {                                                                                                                  \
        return JsonFields::readFields<Record>(reader, fields);                                                         \
    }                                                                                                                  \
    void Record::readJson(JsonReader &reader, Record &into)                                                            \
    {                                                                                                                  \
        JsonFields::readFields(reader, fields, into);                                                                  \
    }                                                                                                                  \
    void Record::writeJson(JsonWriter &writer) const                                                                   \
    {                                                                                                                  \
        JsonFields::writeFields(writer, *this, fields);                                                                \
    }                                                                                                                  \
    QUILLO_JSON_OBJECT_FORM(Record)
