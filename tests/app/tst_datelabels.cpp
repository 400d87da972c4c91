// Dates and names as the chat screens and the sidebar show them: Italian words whatever
// the system's locale, whose clock (12 or 24 hours) and numeric order still count.

#include "model/Invite.h"
#include "text/DateLabels.h"
#include "text/InviteMessage.h"
#include "text/PersonName.h"

#include <QScopeGuard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace DateLabels;

namespace {

// The zone is passed to each label call that uses the fixed dates, so the expected texts do not
// depend on the zone of the machine that runs the tests.
const QTimeZone rome("Europe/Rome");
const QLocale italian(QLocale::Italian, QLocale::Italy);
const QLocale american(QLocale::English, QLocale::UnitedStates);
const QLocale british(QLocale::English, QLocale::UnitedKingdom);
const QLocale german(QLocale::German, QLocale::Germany);

// A wall-clock time in Rome, not in UTC. The dates built with it all fall in winter time, one hour
// ahead of UTC, so local(2026, 3, 10, 0, 0) is 23:00 UTC on 9 March. A new row near the end of
// March or October would have to mind the clock change.
QDateTime local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), rome);
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, so a new case is
// normally a new row and not a new slot.
class TestDateLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labels_data();
    void labels();
    void timeInBothHourCycles_data();
    void timeInBothHourCycles();
    void italianWhateverTheLocale_data();
    void italianWhateverTheLocale();
    void anyZoneQtKnows_data();
    void anyZoneQtKnows();
    void firstNames_data();
    void firstNames();
};

void TestDateLabels::labels_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("dayTime");
    QTest::addColumn<QString>("list");

    const QDateTime now = local(2026, 3, 10, 15, 30); // a Tuesday
    QTest::newRow("today at midnight") << local(2026, 3, 10, 0, 0) << now << u"Oggi"_s << u"alle 00:00"_s
                                       << u"00:00"_s;
    QTest::newRow("yesterday, late") << local(2026, 3, 9, 23, 59) << now << u"Ieri"_s << u"ieri alle 23:59"_s
                                     << u"Ieri"_s;
    // The last day that the list still shows as a weekday: 10 minus 4 is six calendar days.
    QTest::newRow("six days back") << local(2026, 3, 4, 23, 0) << now << u"mercoledì 4 marzo"_s
                                   << u"il 4 marzo alle 23:00"_s << u"mer"_s;
    // Calendar days count, not elapsed hours. From 3 March 23:59 to 10 March 15:30 is less than
    // seven full days, yet the dates are seven apart, so the list turns to the numeric date.
    QTest::newRow("seven days back") << local(2026, 3, 3, 23, 59) << now << u"martedì 3 marzo"_s
                                     << u"il 3 marzo alle 23:59"_s << u"03/03/26"_s;
    // Only two days back, but across New Year: the day label adds the year, the label with the
    // time leaves it out, and the list keeps the weekday because its rule looks at distance alone.
    QTest::newRow("another year") << local(2025, 12, 30, 9, 5) << local(2026, 1, 1, 10, 0)
                                  << u"martedì 30 dicembre 2025"_s << u"il 30 dicembre alle 09:05"_s << u"mar"_s;
    QTest::newRow("same year, weeks back") << local(2026, 1, 5, 9, 5) << local(2026, 1, 20, 10, 0)
                                           << u"lunedì 5 gennaio"_s << u"il 5 gennaio alle 09:05"_s << u"05/01/26"_s;
    // Midnight in Rome is still the evening before in UTC: the day is the user's.
    QTest::newRow("day of the zone") << QDateTime(QDate(2026, 3, 9), QTime(23, 30), Qt::UTC) << now << u"Oggi"_s
                                     << u"alle 00:30"_s << u"00:30"_s;
}

void TestDateLabels::labels()
{
    QFETCH(QDateTime, date);
    QFETCH(QDateTime, now);
    QFETCH(QString, day);
    QFETCH(QString, dayTime);
    QFETCH(QString, list);

    QCOMPARE(dayLabel(date, now, italian, rome), day);
    QCOMPARE(dayTimeLabel(date, now, italian, rome), dayTime);
    QCOMPARE(listDateLabel(date, now, italian, rome), list);
}

void TestDateLabels::timeInBothHourCycles_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("full");

    QTest::newRow("it, evening") << italian << local(2026, 3, 10, 21, 5) << u"21:05"_s
                                 << u"martedì 10 marzo 2026 alle ore 21:05"_s;
    QTest::newRow("it, morning") << italian << local(2026, 3, 10, 9, 5) << u"09:05"_s
                                 << u"martedì 10 marzo 2026 alle ore 09:05"_s;
    // Italian words on the user's 12-hour clock.
    QTest::newRow("us, evening") << american << local(2026, 3, 10, 21, 5) << u"09:05"_s
                                 << u"martedì 10 marzo 2026 alle ore 9:05 PM"_s;
    // Noon and midnight are where a plain "hour minus 12" goes wrong: 12:00 stays 12 with PM, and
    // hour 0 becomes 12 with AM.
    QTest::newRow("us, noon") << american << local(2026, 3, 10, 12, 0) << u"12:00"_s
                              << u"martedì 10 marzo 2026 alle ore 12:00 PM"_s;
    QTest::newRow("us, midnight") << american << local(2026, 3, 10, 0, 7) << u"12:07"_s
                                  << u"martedì 10 marzo 2026 alle ore 12:07 AM"_s;
}

void TestDateLabels::timeInBothHourCycles()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, date);
    QFETCH(QString, time);
    QFETCH(QString, full);

    // On a 12-hour clock the short label has two digits and no marker, so 21:05 and 9:05 would
    // both read 09:05. Only the full label tells them apart.
    QCOMPARE(timeLabel(date, locale, rome), time);
    // ICU may join the time with a narrow no-break space before the marker.
    QCOMPARE(fullDateTimeLabel(date, locale, rome).replace(QChar(0x202F), u' '), full);
}

void TestDateLabels::italianWhateverTheLocale_data()
{
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<QString>("weekday");  // the sidebar, within a week
    QTest::addColumn<QString>("day");      // the day separator
    QTest::addColumn<QString>("receipt");  // the information popover
    QTest::addColumn<QString>("numeric");  // the sidebar, beyond a week
    QTest::addColumn<QString>("full");     // the bubble's help text

    QTest::newRow("Italian") << italian << u"mar"_s << u"martedì 3 marzo"_s << u"il 3 marzo alle 21:05"_s
                             << u"24/02/26"_s << u"martedì 3 marzo 2026 alle ore 21:05"_s;
    // The month comes first in the numeric date and the receipt uses the 12-hour clock without a
    // marker, while weekday and month names stay Italian.
    QTest::newRow("American") << american << u"mar"_s << u"martedì 3 marzo"_s << u"il 3 marzo alle 09:05"_s
                              << u"02/24/26"_s << u"martedì 3 marzo 2026 alle ore 9:05 PM"_s;
    QTest::newRow("British") << british << u"mar"_s << u"martedì 3 marzo"_s << u"il 3 marzo alle 21:05"_s
                             << u"24/02/26"_s << u"martedì 3 marzo 2026 alle ore 21:05"_s;
    // The separator follows the locale too: dots here, slashes in the other rows.
    QTest::newRow("German") << german << u"mar"_s << u"martedì 3 marzo"_s << u"il 3 marzo alle 21:05"_s
                            << u"24.02.26"_s << u"martedì 3 marzo 2026 alle ore 21:05"_s;
}

void TestDateLabels::italianWhateverTheLocale()
{
    QFETCH(QLocale, system);
    QFETCH(QString, weekday);
    QFETCH(QString, day);
    QFETCH(QString, receipt);
    QFETCH(QString, numeric);
    QFETCH(QString, full);

    // The screens pass the system's locale: it is the default here.
    const QLocale before;
    // A QLocale() built after this call takes the new default, which is why the calls below build
    // theirs on the spot. The old default has to be copied before this line.
    QLocale::setDefault(system);
    // A failed QCOMPARE returns from the function at once. The guard still puts the old default
    // back, so one row's locale cannot leak into the next row or test.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });

    // 3 March is five calendar days before this Sunday, so the list shows a weekday. 24 February
    // is twelve days before, so it shows the numeric form.
    const QDateTime now = local(2026, 3, 8, 10, 0); // a Sunday
    const QDateTime date = local(2026, 3, 3, 21, 5);
    QCOMPARE(listDateLabel(date, now, QLocale(), rome), weekday);
    QCOMPARE(dayLabel(date, now, QLocale(), rome), day);
    QCOMPARE(dayTimeLabel(date, now, QLocale(), rome), receipt);
    QCOMPARE(listDateLabel(local(2026, 2, 24, 9, 0), now, QLocale(), rome), numeric);
    QCOMPARE(fullDateTimeLabel(date, QLocale(), rome).replace(QChar(0x202F), u' '), full);

    // Inside the Italian sentences of an invitation.
    Invite invite;
    invite.code = u"K7QM-3XRP"_s;
    invite.name = u"Laura Bianchi"_s;
    // 10:00 UTC is 11:00 in Rome, the same day. longDateLabel and the invitation texts take no
    // locale, and the row's default is still in force here, so Italian month names must come from
    // elsewhere than the default.
    invite.expiresAt = QDateTime(QDate(2026, 12, 24), QTime(10, 0), Qt::UTC);
    QCOMPARE(longDateLabel(invite.expiresAt, rome), u"24 dicembre 2026"_s);
    QVERIFY(InviteMessage::sentence(invite, rome).endsWith(u"vale fino al 24 dicembre 2026."_s));
    QVERIFY(InviteMessage::message(invite, u"Orvel"_s, u"https://chat.example.com"_s, rome)
                .endsWith(u"Il codice vale fino al 24 dicembre 2026."_s));
}

void TestDateLabels::anyZoneQtKnows_data()
{
    QTest::addColumn<QTimeZone>("zone");

    // The offset is in seconds east of UTC: 5 * 3600 + 45 * 60 = 20700.
    QTest::newRow("fixed offset") << QTimeZone(5 * 3600 + 45 * 60);
    // A rule in TZ, as some systems set it: the zone has no name in the time zone database.
    const QByteArray before = qgetenv("TZ");
    // The sign in a TZ rule is the reverse of the usual one: NPT-5:45 means five hours and 45
    // minutes ahead of UTC, the same offset as the row above.
    qputenv("TZ", "NPT-5:45");
    // The zone has to be read while TZ holds the rule, that is, between the two qputenv calls.
    QTest::newRow("rule in TZ") << QTimeZone::systemTimeZone();
    qputenv("TZ", before);
}

void TestDateLabels::anyZoneQtKnows()
{
    QFETCH(QTimeZone, zone);
    // Both rows must have the same offset, since the texts below are written for it. If the system
    // did not take up the TZ rule, the test stops here and not at a puzzling label.
    QCOMPARE(zone.offsetFromUtc(QDateTime::currentDateTimeUtc()), 5 * 3600 + 45 * 60);

    // Late on Tuesday evening in UTC is already Wednesday morning there.
    const QDateTime date(QDate(2026, 3, 3), QTime(21, 5), Qt::UTC);
    // In the zone, the date is 21:05 + 5:45 = 02:50 on 4 March and now is 15:45 on 8 March, four
    // calendar days later, hence the weekday in the list. Seven days more make it eleven, hence
    // the numeric date.
    const QDateTime now(QDate(2026, 3, 8), QTime(10, 0), Qt::UTC);
    QCOMPARE(dayLabel(date, now, italian, zone), u"mercoledì 4 marzo"_s);
    QCOMPARE(dayTimeLabel(date, now, italian, zone), u"il 4 marzo alle 02:50"_s);
    QCOMPARE(listDateLabel(date, now, italian, zone), u"mer"_s);
    QCOMPARE(listDateLabel(date, now.addDays(7), italian, zone), u"04/03/26"_s);
    QCOMPARE(fullDateTimeLabel(date, italian, zone), u"mercoledì 4 marzo 2026 alle ore 02:50"_s);
    // 20:00 UTC + 5:45 is 01:45 the next day, so day, month and year all change with the zone.
    QCOMPARE(longDateLabel(QDateTime(QDate(2026, 12, 31), QTime(20, 0), Qt::UTC), zone), u"1 gennaio 2027"_s);
}

void TestDateLabels::firstNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");

    QTest::newRow("two words") << u"Anna Bianchi"_s << u"Anna"_s;
    QTest::newRow("leading blanks") << u"   Anna Bianchi"_s << u"Anna"_s;
    // Only the space splits words. Other white space, such as a tab, stays inside the first name.
    QTest::newRow("tab joins") << u"Anna\tBianchi"_s << u"Anna\tBianchi"_s;
    // With no word to find, the name comes back unchanged, blanks included, and not as an empty
    // string.
    QTest::newRow("blanks only") << u"   "_s << u"   "_s;
    QTest::newRow("empty") << u""_s << u""_s;
}

void TestDateLabels::firstNames()
{
    QFETCH(QString, name);
    QFETCH(QString, first);
    QCOMPARE(firstName(name), first);
}

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestDateLabels)
#include "tst_datelabels.moc"
