#include "text/DateLabels.h"

#include <QHash>
#include <QRegularExpression>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

icu::UnicodeString toICU(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromICU(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QLocale &locale)
{
    return icu::Locale(locale.name().toLatin1().constData());
}

// The locale's best pattern for a set of fields, e.g. "EEEEdMMMM" → "EEEE d MMMM".
QString bestPattern(const QLocale &locale, const QString &skeleton)
{
    thread_local QHash<QString, QString> patterns;
    const QString key = locale.name() + u'|' + skeleton;
    if (const auto found = patterns.constFind(key); found != patterns.constEnd())
        return *found;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale(locale), status));
    QString pattern;
    if (U_SUCCESS(status)) {
        const icu::UnicodeString best = generator->getBestPattern(toICU(skeleton), status);
        if (U_SUCCESS(status))
            pattern = fromICU(best);
    }
    patterns.insert(key, pattern);
    return pattern;
}

// ICU is handed the wall-clock time Qt finds in the zone, read as UTC: ICU knows no zone
// that a rule in TZ or a fixed offset makes, and one zone engine keeps every label of a
// date on the same day and hour.
QString format(const QDateTime &date, const QString &skeleton, const QLocale &locale, const QTimeZone &zone)
{
    thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> formats;
    const QString key = locale.name() + u'|' + skeleton;
    std::shared_ptr<icu::SimpleDateFormat> formatter = formats.value(key);
    const QDateTime wallClock = date.toTimeZone(zone);
    if (!formatter) {
        UErrorCode status = U_ZERO_ERROR;
        formatter = std::make_shared<icu::SimpleDateFormat>(toICU(bestPattern(locale, skeleton)), icuLocale(locale),
                                                            status);
        if (U_FAILURE(status))
            return wallClock.toString(Qt::ISODate);
        formatter->setTimeZone(*icu::TimeZone::getGMT());
        formats.insert(key, formatter);
    }
    icu::UnicodeString text;
    formatter->format(UDate(QDateTime(wallClock.date(), wallClock.time(), Qt::UTC).toMSecsSinceEpoch()), text);
    return fromICU(text);
}

// How the locale writes a short time: its hour cycle and what stands between hour and
// minute. Found once per locale: the sidebar asks for every incoming message.
struct HourFormat {
    bool twelveHours = false;
    QString separator = u":"_s;
};

const HourFormat &hourFormat(const QLocale &locale)
{
    thread_local QHash<QString, HourFormat> formats;
    const QString key = locale.name();
    if (const auto found = formats.constFind(key); found != formats.constEnd())
        return *found;
    // The locale's own short time tells its hour cycle and its separator; the hour is
    // written by hand, so no marker comes with it.
    const QString pattern = bestPattern(locale, u"jmm"_s);
    HourFormat format;
    format.twelveHours = pattern.contains(u'h') || pattern.contains(u'K');
    const qsizetype hourAt = pattern.indexOf(QRegularExpression(u"[hHkK]"_s));
    const qsizetype minuteAt = pattern.indexOf(u'm');
    if (hourAt >= 0 && minuteAt > hourAt) {
        qsizetype from = hourAt;
        while (from < minuteAt && QStringLiteral("hHkK").contains(pattern.at(from)))
            ++from;
        format.separator = pattern.mid(from, minuteAt - from).remove(u'\'');
    }
    return *formats.insert(key, format);
}

const QLocale &italian()
{
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

// Whole days from the start of `date`'s day to the start of `now`'s, in the zone.
qint64 daysBetween(const QDateTime &date, const QDateTime &now, const QTimeZone &zone)
{
    return date.toTimeZone(zone).date().daysTo(now.toTimeZone(zone).date());
}

} // namespace

namespace DateLabels {

QString dayLabel(const QDateTime &date, const QDateTime &now, const QLocale &, const QTimeZone &zone)
{
    const qint64 days = daysBetween(date, now, zone);
    if (days == 0)
        return u"Oggi"_s;
    if (days == 1)
        return u"Ieri"_s;
    const bool sameYear = date.toTimeZone(zone).date().year() == now.toTimeZone(zone).date().year();
    return format(date, sameYear ? u"EEEEdMMMM"_s : u"EEEEdMMMMy"_s, italian(), zone);
}

QString timeLabel(const QDateTime &date, const QLocale &locale, const QTimeZone &zone)
{
    const HourFormat &hours = hourFormat(locale);
    const QTime time = date.toTimeZone(zone).time();
    int hour = time.hour();
    if (hours.twelveHours)
        hour = hour % 12 == 0 ? 12 : hour % 12;
    const auto twoDigits = [](int number) { return QString::number(number).rightJustified(2, u'0'); };
    return twoDigits(hour) + hours.separator + twoDigits(time.minute());
}

QString fullDateTimeLabel(const QDateTime &date, const QLocale &locale, const QTimeZone &zone)
{
    // The hour field named outright: "j" would take the Italian clock.
    return format(date, hourFormat(locale).twelveHours ? u"EEEEdMMMMyhmm"_s : u"EEEEdMMMMyHHmm"_s, italian(), zone);
}

QString dayTimeLabel(const QDateTime &date, const QDateTime &now, const QLocale &locale, const QTimeZone &zone)
{
    const qint64 days = daysBetween(date, now, zone);
    if (days == 0)
        return u"alle "_s + timeLabel(date, locale, zone);
    if (days == 1)
        return u"ieri alle "_s + timeLabel(date, locale, zone);
    return u"il "_s + format(date, u"dMMMM"_s, italian(), zone) + u" alle "_s + timeLabel(date, locale, zone);
}

QString listDateLabel(const QDateTime &date, const QDateTime &now, const QLocale &locale, const QTimeZone &zone)
{
    const qint64 days = daysBetween(date, now, zone);
    if (days == 0)
        return timeLabel(date, locale, zone);
    if (days == 1)
        return u"Ieri"_s;
    if (days < 7)
        return format(date, u"EEE"_s, italian(), zone);
    return format(date, u"yyMMdd"_s, locale, zone);
}

QString longDateLabel(const QDateTime &date, const QTimeZone &zone)
{
    return format(date, u"yMMMMd"_s, italian(), zone);
}

} // namespace DateLabels
