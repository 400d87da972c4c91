/*
 * Checks how WireCoding turns dates into text and back, and how it writes and reads JSON objects.
 * Formatting gives UTC with three fractional digits and has an answer even for dates that do not
 * fit, while parsing is strict and returns an empty optional for text off the pattern. In the
 * table-driven checks a data slot fills the rows, and the slot it is named after runs once for
 * each. The round trip joins both directions and compares plain millisecond counts.
 */
#include "wire/WireCoding.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestWireDates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatDate_data();
    void formatDate();
    void parseDate_data();
    void parseDate();
    void rejectsInvalidDates_data();
    void rejectsInvalidDates();
    void roundTripsToTheMillisecond_data();
    void roundTripsToTheMillisecond();
    void encodesCompactSortedUnescaped();
    void rejectsTextsThatAreNoObject_data();
    void rejectsTextsThatAreNoObject();
};

// Negative counts lie before 1970. Fixing the zone to UTC keeps the expected texts independent of
// the machine's own.
static QDateTime utc(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

void TestWireDates::formatDate_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("text");

    const QDateTime may = QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30, 123), Qt::UTC);
    QTest::newRow("milliseconds") << may << u"2024-05-01T10:20:30.123Z"_s;
    // Taking off the 123 ms leaves a whole second, whose fraction must still be written as .000.
    QTest::newRow("zero milliseconds") << may.addMSecs(-123) << u"2024-05-01T10:20:30.000Z"_s;
    QTest::newRow("epoch") << utc(0) << u"1970-01-01T00:00:00.000Z"_s;
    // One millisecond below zero has to borrow through second, day and year, and must not give a
    // negative fraction.
    QTest::newRow("before the epoch") << utc(-1) << u"1969-12-31T23:59:59.999Z"_s;
    // The 7 ms also check the padding to three digits, .007.
    QTest::newRow("leap day") << QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59, 7), Qt::UTC)
                              << u"2000-02-29T23:59:59.007Z"_s;
    // The offset is in seconds, so this is 00:30 at one hour ahead of UTC: 23:30 on the day
    // before, which here is in the year before.
    QTest::newRow("offset converted to UTC")
        << QDateTime(QDate(2024, 1, 1), QTime(0, 30), Qt::OffsetFromUTC, 3600) << u"2023-12-31T23:30:00.000Z"_s;
    // A null date comes out as the epoch, a text that can be parsed again, and not as an empty
    // string.
    QTest::newRow("invalid date written readable") << QDateTime() << u"1970-01-01T00:00:00.000Z"_s;
    // Five digits would break the four-digit year, so the last millisecond that fits is written
    // instead.
    QTest::newRow("beyond year 9999 clamped")
        << QDateTime(QDate(12000, 1, 1), QTime(0, 0), Qt::UTC) << u"9999-12-31T23:59:59.999Z"_s;
}

void TestWireDates::formatDate()
{
    QFETCH(QDateTime, date);
    QFETCH(QString, text);
    QCOMPARE(WireCoding::formatDate(date), text);
}

void TestWireDates::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("date");

    const QDateTime may = QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::UTC);
    QTest::newRow("fractional") << u"2024-05-01T10:20:30.123Z"_s << may.addMSecs(123);
    QTest::newRow("plain") << u"2024-05-01T10:20:30Z"_s << may;
    // The digits are a decimal fraction: .5 is 500 ms, not 5.
    QTest::newRow("one fractional digit") << u"2024-05-01T10:20:30.5Z"_s << may.addMSecs(500);
    // Digits after the third are cut, not rounded; rounding would give 124 here.
    QTest::newRow("sub-millisecond digits dropped") << u"2024-05-01T10:20:30.123999999Z"_s << may.addMSecs(123);
    QTest::newRow("leap day") << u"2024-02-29T00:00:00Z"_s << QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC);
    QTest::newRow("last second of a year") << u"1999-12-31T23:59:59.999Z"_s
                                           << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    QTest::newRow("before the epoch") << u"1969-07-20T20:17:40Z"_s
                                      << QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40), Qt::UTC);
}

void TestWireDates::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, date);
    const std::optional<QDateTime> parsed = WireCoding::parseDate(text);
    QVERIFY(parsed);
    // QDateTime's own equality also holds for one instant given in two zones, so the instant and
    // the UTC spec are checked apart.
    QCOMPARE(parsed->toMSecsSinceEpoch(), date.toMSecsSinceEpoch());
    QCOMPARE(parsed->timeSpec(), Qt::UTC);
}

void TestWireDates::rejectsInvalidDates_data()
{
    QTest::addColumn<QString>("text");

    // Covers days and months that do not exist (1900 was no leap year), hour 24 and second 60, a
    // missing zone and even +00:00, lower-case letters, wrong separators, and a fraction with no
    // digit or with ten, where nine still pass.
    for (const QString &text : {
             u"2024-02-30T00:00:00Z"_s, u"2023-02-29T00:00:00Z"_s, u"1900-02-29T00:00:00Z"_s,
             u"2024-04-31T00:00:00Z"_s, u"2024-13-01T00:00:00Z"_s, u"2024-00-10T00:00:00Z"_s,
             u"2024-05-00T00:00:00Z"_s, u"2024-05-01T24:00:00Z"_s, u"2024-05-01T10:60:00Z"_s,
             u"2024-05-01T10:20:60Z"_s, u"2024-05-01T10:20:30"_s, u"2024-05-01T10:20:30.123"_s,
             u"2024-05-01T10:20:30+01:00"_s, u"2024-05-01T10:20:30+00:00"_s, u"2024-05-01T10:20:30z"_s,
             u"2024-05-01t10:20:30Z"_s, u"2024-05-01 10:20:30Z"_s, u"2024-05-01T10:20:30.Z"_s,
             u"2024-05-01T10:20:30.1234567890Z"_s, u"2024-05-01T10:20:30,123Z"_s, u"2024-5-01T10:20:30Z"_s,
             u"+2024-05-01T10:20:30Z"_s, u"2024-05-01"_s, u"2024-05-01T10:20Z"_s, u""_s, u"yesterday"_s,
             u"2024-05-01T10:20:3\u0660Z"_s, // an Arabic-Indic digit is no ASCII digit
         }) {
        // Each text names its own row; the empty one would leave the row nameless.
        QTest::newRow(qPrintable(text.isEmpty() ? u"(empty)"_s : text)) << text;
    }
}

void TestWireDates::rejectsInvalidDates()
{
    QFETCH(QString, text);
    QVERIFY(!WireCoding::parseDate(text));
}

void TestWireDates::roundTripsToTheMillisecond_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::newRow("now") << QDateTime::currentMSecsSinceEpoch();
    QTest::newRow("whole second") << qint64(1'714'558'830'000);
    // This lies 12 ms before a whole second, so its fraction is .988: a remainder taken towards
    // zero would go wrong here.
    QTest::newRow("before the epoch") << qint64(-123'456'789'012);
    // This row and the next try both ends of the four-digit years.
    QTest::newRow("year 1") << QDateTime(QDate(1, 1, 1), QTime(0, 0, 0, 1), Qt::UTC).toMSecsSinceEpoch();
    QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC).toMSecsSinceEpoch();
}

void TestWireDates::roundTripsToTheMillisecond()
{
    QFETCH(qint64, ms);
    // Two mistakes that cancel out would pass here; the tables of fixed texts above catch those.
    const std::optional<QDateTime> parsed = WireCoding::parseDate(WireCoding::formatDate(utc(ms)));
    QVERIFY(parsed);
    QCOMPARE(parsed->toMSecsSinceEpoch(), ms);
}

void TestWireDates::encodesCompactSortedUnescaped()
{
    const QJsonObject json{{u"type"_s, u"a/b"_s}, {u"Zeta"_s, 1}, {u"avatar"_s, u"https://x.it/p/é"_s}, {u"list"_s, QJsonArray{1, true}}};
    QCOMPARE(WireCoding::encodeObject(json),
             "{\"Zeta\":1,\"avatar\":\"https://x.it/p/\xc3\xa9\",\"list\":[1,true],\"type\":\"a/b\"}"_ba);
    QCOMPARE(WireCoding::decodeObject(WireCoding::encodeObject(json)), json);
}

void TestWireDates::rejectsTextsThatAreNoObject_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << ""_ba;
    QTest::newRow("garbage") << "{not json"_ba;
    // A complete object is not enough: anything after it spoils the text. The two rows below are
    // valid JSON whose top level is no object.
    QTest::newRow("trailing garbage") << "{\"a\":1}x"_ba;
    QTest::newRow("array") << "[1,2]"_ba;
    QTest::newRow("string") << "\"text\""_ba;
}

void TestWireDates::rejectsTextsThatAreNoObject()
{
    QFETCH(QByteArray, bytes);
    // Broken JSON and JSON of the wrong shape must give the same exception type, so a caller has
    // one to handle.
    QVERIFY_THROWS_EXCEPTION(DecodingError, WireCoding::decodeObject(bytes));
}

QTEST_GUILESS_MAIN(TestWireDates)
#include "tst_wiredates.moc"
