#include "wire/WireCoding.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 MillisecondsPerDay = 86'400'000;

// Proleptic Gregorian calendar with a year 0, on days since 1970-01-01
// (H. Hinnant's algorithms); QDate has no year 0, so dates bypass it.
constexpr qint64 daysFromCivil(qint64 year, int month, int day)
{
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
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
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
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

// Reads count decimal digits at position; -1 when any of them is no ASCII digit.
int readDigits(QStringView text, qsizetype position, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t digit = text[position + i].unicode() - u'0';
        if (digit > 9)
            return -1;
        value = value * 10 + digit;
    }
    return value;
}

void writeDigits(QChar *out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = QChar(char16_t(u'0' + value % 10));
        value /= 10;
    }
}

} // namespace

QByteArray WireCoding::encodeObject(const QJsonObject &json)
{
    // Qt keeps object keys sorted and never escapes "/".
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

QJsonObject WireCoding::decodeObject(QByteArrayView bytes)
{
    QJsonParseError error;
    // The parser copies what it keeps, so the bytes need not outlive this call.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError(u"JSON non valido alla posizione %1: %2"_s.arg(error.offset).arg(error.errorString()));
    if (!document.isObject())
        throw DecodingError(u"Il testo JSON non è un oggetto"_s);
    return document.object();
}

QString WireCoding::formatDate(const QDateTime &date)
{
    // Dates from the clock and the server always fit; clamping keeps anything
    // else (an invalid date reads as the epoch) readable by parseDate.
    const qint64 ms = date.isValid() ? std::clamp(date.toMSecsSinceEpoch(), FirstWritableMs, LastWritableMs) : 0;
    const qint64 days = (ms >= 0 ? ms : ms - (MillisecondsPerDay - 1)) / MillisecondsPerDay;
    const int msOfDay = int(ms - days * MillisecondsPerDay);
    const Civil civil = civilFromDays(days);

    QString text(24, Qt::Uninitialized);
    QChar *out = text.data();
    writeDigits(out, int(civil.year), 4);
    out[4] = u'-';
    writeDigits(out + 5, civil.month, 2);
    out[7] = u'-';
    writeDigits(out + 8, civil.day, 2);
    out[10] = u'T';
    writeDigits(out + 11, msOfDay / 3'600'000, 2);
    out[13] = u':';
    writeDigits(out + 14, msOfDay / 60'000 % 60, 2);
    out[16] = u':';
    writeDigits(out + 17, msOfDay / 1000 % 60, 2);
    out[19] = u'.';
    writeDigits(out + 20, msOfDay % 1000, 3);
    out[23] = u'Z';
    return text;
}

// Reads "YYYY-MM-DDTHH:MM:SSZ" and the same with a fraction before the "Z".
// Only UTC is accepted, with no zone offset. The fraction may have 1 to 9 digits
// (servers differ in precision); digits beyond the millisecond are dropped.
std::optional<QDateTime> WireCoding::parseDate(QStringView text)
{
    constexpr qsizetype PlainLength = 20; // up to and including the "Z"
    const qsizetype length = text.size();
    if (length < PlainLength || length > PlainLength + 10 || text[length - 1] != u'Z')
        return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' || text[16] != u':')
        return std::nullopt;

    const int year = readDigits(text, 0, 4);
    const int month = readDigits(text, 5, 2);
    const int day = readDigits(text, 8, 2);
    const int hour = readDigits(text, 11, 2);
    const int minute = readDigits(text, 14, 2);
    const int second = readDigits(text, 17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0
        || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;

    int millisecond = 0;
    if (length > PlainLength) {
        // A "." then 1 to 9 digits before the "Z".
        const int fractionDigits = int(length - PlainLength - 1);
        if (text[19] != u'.' || fractionDigits < 1)
            return std::nullopt;
        const int fraction = readDigits(text, 20, fractionDigits);
        if (fraction < 0)
            return std::nullopt;
        constexpr int powers[] = {1, 10, 100, 1000, 10'000, 100'000, 1'000'000};
        millisecond = fractionDigits <= 3 ? fraction * powers[3 - fractionDigits] : fraction / powers[fractionDigits - 3];
    }

    const qint64 ms = daysFromCivil(year, month, day) * MillisecondsPerDay
        + ((hour * 60 + minute) * 60 + second) * qint64(1000) + millisecond;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}
