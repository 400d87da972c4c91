/*
 * Converts JSON text to and from Qt's JSON objects, and dates to and from a fixed UTC text. The
 * object path walks a value recursively, pulling from a JsonReader or pushing to a JsonWriter. The
 * date path works on plain integers: milliseconds since 1970 are split into days and a time of
 * day, and the days into year, month and day. Both parseDate() forms share one template, so UTF-16
 * and Latin-1 text follow the same rules.
 */
#include "wire/WireCoding.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 MillisecondsPerDay = 86'400'000;

// Proleptic Gregorian calendar with a year 0, on days since 1970-01-01
// (H. Hinnant's algorithms); QDate has no year 0, so dates bypass it.
constexpr qint64 daysFromCivil(qint64 year, int month, int day)
{
    // January and February count with the year before, so the year starts in March and a leap day
    // is its last day.
    year -= month <= 2;
    // Rounds down also below zero, where C++ division would round towards it: year -1 gives era
    // -1, not 0.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    // Days before the month, with March as 0, plus the day: for April the first part is (153 + 2)
    // / 5 = 31.
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 the sum is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    qint64 year;
    int month;
    int day;
};

constexpr Civil civilFromDays(qint64 days)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400.
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Undoes the month formula: day 30 gives 0 (March), day 31 gives 1 (April).
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

// The four-digit year of the wire form bounds every date we write.
constexpr qint64 FirstWritableMs = daysFromCivil(0, 1, 1) * MillisecondsPerDay;
constexpr qint64 LastWritableMs = daysFromCivil(10000, 1, 1) * MillisecondsPerDay - 1;

static_assert(daysFromCivil(1970, 1, 1) == 0);
static_assert(civilFromDays(daysFromCivil(2024, 2, 29)).day == 29);

constexpr bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int daysInMonth(int year, int month)
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// The UTF-16 unit or Latin-1 character at a position of a date text.
template<typename Text>
char16_t at(Text text, qsizetype position)
{
    return QChar(text[position]).unicode();
}

// Reads count decimal digits at position; -1 when any of them is no ASCII digit.
template<typename Text>
int readDigits(Text text, qsizetype position, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        // A character below '0' wraps round to a huge unsigned number, so one compare refuses both
        // sides.
        const unsigned digit = unsigned(at(text, position + i)) - u'0';
        if (digit > 9)
            return -1;
        value = value * 10 + int(digit);
    }
    return value;
}

void writeDigits(char *out, int value, int count)
{
    // Fills from the right, so short values get leading zeros: 7 in three places is 007.
    for (int i = count - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

// Reads "YYYY-MM-DDTHH:MM:SSZ" and the same with a fraction before the "Z".
// Only UTC is accepted, with no zone offset. The fraction may have 1 to 9 digits
// (servers differ in precision); digits beyond the millisecond are dropped.
template<typename Text>
std::optional<QDateTime> parseDateText(Text text)
{
    constexpr qsizetype PlainLength = 20; // up to and including the "Z"
    const qsizetype length = text.size();
    // Comes first because the fixed positions below need at least 20 characters. The upper limit
    // of 30 leaves room for a point and nine digits.
    if (length < PlainLength || length > PlainLength + 10 || at(text, length - 1) != u'Z')
        return std::nullopt;
    if (at(text, 4) != u'-' || at(text, 7) != u'-' || at(text, 10) != u'T' || at(text, 13) != u':'
        || at(text, 16) != u':')
        return std::nullopt;

    const int year = readDigits(text, 0, 4);
    const int month = readDigits(text, 5, 2);
    const int day = readDigits(text, 8, 2);
    const int hour = readDigits(text, 11, 2);
    const int minute = readDigits(text, 14, 2);
    const int second = readDigits(text, 17, 2);
    // A -1 from readDigits() fails these ranges too. The month is tested before daysInMonth() uses
    // it as an index. Second 60 is refused.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0
        || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;

    int millisecond = 0;
    if (length > PlainLength) {
        // A "." then 1 to 9 digits before the "Z".
        const int fractionDigits = int(length - PlainLength - 1);
        if (at(text, 19) != u'.' || fractionDigits < 1)
            return std::nullopt;
        const int fraction = readDigits(text, 20, fractionDigits);
        if (fraction < 0)
            return std::nullopt;
        constexpr int powers[] = {1, 10, 100, 1000, 10'000, 100'000, 1'000'000};
        // A fraction of 5 becomes 5 * 100 = 500, and 123456 becomes 123456 / 1000 = 123.
        millisecond = fractionDigits <= 3 ? fraction * powers[3 - fractionDigits] : fraction / powers[fractionDigits - 3];
    }

    const qint64 ms = daysFromCivil(year, month, day) * MillisecondsPerDay
        + ((hour * 60 + minute) * 60 + second) * qint64(1000) + millisecond;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QJsonValue readValue(JsonReader &reader)
{
    switch (reader.peek()) {
    case JsonReader::Type::Null:
        reader.readNull();
        return QJsonValue(QJsonValue::Null);
    case JsonReader::Type::Boolean:
        return reader.readBoolean();
    case JsonReader::Type::Number: {
        const JsonReader::Number number = reader.readNumber();
        // Whole numbers stay integers, so those beyond 2^53 keep their last digits, which a double
        // could lose.
        return number.isInteger ? QJsonValue(number.integer) : QJsonValue(number.real);
    }
    case JsonReader::Type::String:
        return reader.readString();
    case JsonReader::Type::Array: {
        QJsonArray array;
        reader.enterArray();
        while (reader.nextElement())
            array.append(readValue(reader));
        return array;
    }
    case JsonReader::Type::Object: {
        QJsonObject object;
        reader.enterObject();
        while (reader.nextKey()) {
            // Taken before the value is read: inside one call the two arguments could be evaluated
            // in either order. A repeated key replaces the earlier value.
            const QString key = reader.keyString();
            object.insert(key, readValue(reader));
        }
        return object;
    }
    }
    Q_UNREACHABLE();
}

void writeValue(JsonWriter &writer, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        writer.boolean(value.toBool());
        break;
    case QJsonValue::Double:
        // Qt keeps whole numbers that came as such apart from doubles, and writes them so.
        if (const QCborValue stored = QCborValue::fromJsonValue(value); stored.isInteger())
            writer.integer(stored.toInteger());
        else
            writer.number(value.toDouble());
        break;
    case QJsonValue::String:
        writer.string(value.toString());
        break;
    case QJsonValue::Array:
        writer.beginArray();
        for (const QJsonValue &element : value.toArray())
            writeValue(writer, element);
        writer.endArray();
        break;
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        writer.beginObject();
        // QJsonObject iterates in key order, which gives the writer its keys sorted.
        for (auto it = object.begin(); it != object.end(); ++it) {
            writer.key(QStringView(it.key()));
            writeValue(writer, it.value());
        }
        writer.endObject();
        break;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        writer.null();
        break;
    }
}

} // namespace

QByteArray WireCoding::encodeObject(const QJsonObject &json)
{
    JsonWriter writer;
    writeValue(writer, json);
    return writer.take();
}

QJsonObject WireCoding::decodeObject(QByteArrayView bytes)
{
    JsonReader reader(bytes);
    // Checked before reading, so an array or a bare number is refused before a tree is built for
    // it.
    if (reader.peek() != JsonReader::Type::Object)
        throw DecodingError(u"Il testo JSON non è un oggetto"_s);
    const QJsonValue value = readValue(reader);
    reader.finish();
    return value.toObject();
}

void WireCoding::formatDate(const QDateTime &date, char *out)
{
    // Dates from the clock and the server always fit; clamping keeps anything
    // else (an invalid date reads as the epoch) readable by parseDate.
    const qint64 ms = date.isValid() ? std::clamp(date.toMSecsSinceEpoch(), FirstWritableMs, LastWritableMs) : 0;
    // Rounds down for dates before 1970: -1 ms is day -1 with 86399999 ms of day, written as
    // 1969-12-31T23:59:59.999Z.
    const qint64 days = (ms >= 0 ? ms : ms - (MillisecondsPerDay - 1)) / MillisecondsPerDay;
    const int msOfDay = int(ms - days * MillisecondsPerDay);
    const Civil civil = civilFromDays(days);

    // The clamp above keeps the year in 0 to 9999, so four places are enough and no sign is
    // needed.
    writeDigits(out, int(civil.year), 4);
    out[4] = '-';
    writeDigits(out + 5, civil.month, 2);
    out[7] = '-';
    writeDigits(out + 8, civil.day, 2);
    out[10] = 'T';
    writeDigits(out + 11, msOfDay / 3'600'000, 2);
    out[13] = ':';
    writeDigits(out + 14, msOfDay / 60'000 % 60, 2);
    out[16] = ':';
    writeDigits(out + 17, msOfDay / 1000 % 60, 2);
    out[19] = '.';
    writeDigits(out + 20, msOfDay % 1000, 3);
    out[23] = 'Z';
}

QString WireCoding::formatDate(const QDateTime &date)
{
    // No terminating zero is written, so the length is passed along.
    char text[dateLength];
    formatDate(date, text);
    return QString::fromLatin1(text, dateLength);
}

std::optional<QDateTime> WireCoding::parseDate(QStringView text)
{
    return parseDateText(text);
}

std::optional<QDateTime> WireCoding::parseDate(QLatin1StringView text)
{
    return parseDateText(text);
}
