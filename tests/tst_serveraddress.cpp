#include "support/Identifier.h"
#include "support/InviteCode.h"
#include "support/LongDate.h"
#include "support/ServerAddress.h"
#include "support/SignUpRules.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

class TestServerAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void display_data();
    void display();
    void shortFormParsesBackToTheSameAddress_data();
    void shortFormParsesBackToTheSameAddress();

    void inviteAlphabet();
    void generatedInviteCodes();
    void normalizeInviteCode_data();
    void normalizeInviteCode();

    void email_data();
    void email();

    void longDate_data();
    void longDate();

    void freshIdentifiers();
};

void TestServerAddress::parse_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address"); // empty: refused

    QTest::newRow("bare host") << u"chat.example.com"_s << u"wss://chat.example.com/ws"_s;
    QTest::newRow("bare host and port") << u"chat.example.com:8443"_s << u"wss://chat.example.com:8443/ws"_s;
    QTest::newRow("blanks around") << u"  chat.example.com\t\n"_s << u"wss://chat.example.com/ws"_s;
    QTest::newRow("blank inside") << u"chat .example.com"_s << QString();
    QTest::newRow("empty") << u""_s << QString();
    QTest::newRow("only blanks") << u" \n "_s << QString();
    QTest::newRow("https becomes wss") << u"https://chat.example.com"_s << u"wss://chat.example.com/ws"_s;
    QTest::newRow("http becomes ws") << u"http://chat.example.com:8080/"_s << u"ws://chat.example.com:8080/ws"_s;
    QTest::newRow("scheme in capitals") << u"WSS://chat.example.com"_s << u"wss://chat.example.com/ws"_s;
    QTest::newRow("ws kept") << u"ws://127.0.0.1:9000"_s << u"ws://127.0.0.1:9000/ws"_s;
    QTest::newRow("local kept") << u"local://demo"_s << u"local://demo/ws"_s;
    QTest::newRow("other scheme") << u"ftp://chat.example.com"_s << QString();
    QTest::newRow("scheme without host") << u"wss://"_s << QString();
    QTest::newRow("scheme with path only") << u"wss:///ws"_s << QString();
    QTest::newRow("other path kept") << u"wss://chat.example.com/socket/v3"_s << u"wss://chat.example.com/socket/v3"_s;
    QTest::newRow("query and fragment kept")
        << u"chat.example.com/?team=a#x"_s << u"wss://chat.example.com/ws?team=a#x"_s;
    QTest::newRow("IPv6 host") << u"[::1]:8080"_s << u"wss://[::1]:8080/ws"_s;
    // A password typed into the address must never be stored or shown.
    QTest::newRow("user and password") << u"wss://ann:secret@chat.example.com"_s << QString();
    QTest::newRow("user without scheme") << u"ann@chat.example.com"_s << QString();
    QTest::newRow("empty user info") << u"wss://@chat.example.com"_s << QString();
    // "://" later in the text is no scheme.
    QTest::newRow("scheme-like text in the query")
        << u"chat.example.com/login?next=https://other.example"_s
        << u"wss://chat.example.com/login?next=https://other.example"_s;
    QTest::newRow("colon-slash-slash at the start") << u"://chat.example.com"_s << QString();
}

void TestServerAddress::parse()
{
    QFETCH(QString, typed);
    QFETCH(QString, address);
    const std::optional<QUrl> url = ServerAddress::parse(typed);
    if (address.isEmpty()) {
        QVERIFY2(!url, qPrintable(url ? url->toString() : QString()));
        return;
    }
    QVERIFY(url);
    QCOMPARE(url->toString(), address);
    QCOMPARE(*url, QUrl(address));
}

void TestServerAddress::display_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<QString>("text");

    QTest::newRow("wss host") << QUrl(u"wss://chat.example.com/ws"_s) << u"chat.example.com"_s;
    QTest::newRow("wss host and port") << QUrl(u"wss://chat.example.com:8443/ws"_s) << u"chat.example.com:8443"_s;
    QTest::newRow("IPv6") << QUrl(u"wss://[::1]:8080/ws"_s) << u"[::1]:8080"_s;
    QTest::newRow("ws in full") << QUrl(u"ws://chat.example.com/ws"_s) << u"ws://chat.example.com/ws"_s;
    QTest::newRow("local in full") << QUrl(u"local://demo/ws"_s) << u"local://demo/ws"_s;
    QTest::newRow("other path in full")
        << QUrl(u"wss://chat.example.com/socket"_s) << u"wss://chat.example.com/socket"_s;
    // Only the "//" of the scheme goes; one inside the query stays.
    QTest::newRow("slashes in the query")
        << QUrl(u"wss://chat.example.com/ws?next=//x"_s) << u"chat.example.com?next=//x"_s;
    QTest::newRow("password hidden, short")
        << QUrl(u"wss://ann:secret@chat.example.com/ws"_s) << u"ann@chat.example.com"_s;
    QTest::newRow("password hidden, full")
        << QUrl(u"ws://ann:secret@chat.example.com/ws"_s) << u"ws://ann@chat.example.com/ws"_s;
}

void TestServerAddress::display()
{
    QFETCH(QUrl, address);
    QFETCH(QString, text);
    QCOMPARE(ServerAddress::display(address), text);
}

void TestServerAddress::shortFormParsesBackToTheSameAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("host") << u"chat.example.com"_s;
    QTest::newRow("host and port") << u"https://chat.example.com:8443/"_s;
    QTest::newRow("IPv6") << u"[::1]:8080"_s;
    QTest::newRow("query") << u"chat.example.com/ws?next=//x"_s;
}

void TestServerAddress::shortFormParsesBackToTheSameAddress()
{
    QFETCH(QString, typed);
    const std::optional<QUrl> address = ServerAddress::parse(typed);
    QVERIFY(address);
    QCOMPARE(ServerAddress::parse(ServerAddress::display(*address)), address);
}

void TestServerAddress::inviteAlphabet()
{
    QCOMPARE(InviteCode::alphabet(), u"ABCDEFGHJKMNPQRSTUVWXYZ23456789");
    QCOMPARE(InviteCode::alphabet().size(), 31);
}

void TestServerAddress::generatedInviteCodes()
{
    static const QRegularExpression form(u"^[A-HJKMNP-Z2-9]{4}-[A-HJKMNP-Z2-9]{4}$"_s);
    QSet<QChar> seen;
    QSet<QString> codes;
    // Missing a character in 2000 draws of 8 is practically impossible unless it is
    // never drawn.
    for (int i = 0; i < 2000; ++i) {
        const QString code = InviteCode::generate();
        QVERIFY2(form.match(code).hasMatch(), qPrintable(code));
        for (QChar c : code)
            seen.insert(c);
        codes.insert(code);
    }
    seen.remove(u'-');
    QCOMPARE(seen.size(), 31);
    QVERIFY(codes.size() > 1990);
}

void TestServerAddress::normalizeInviteCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");

    QTest::newRow("lower case, blank in the middle") << u"abcd efgh"_s << u"ABCD-EFGH"_s;
    QTest::newRow("already normal") << u"ABCD-EFGH"_s << u"ABCD-EFGH"_s;
    QTest::newRow("blanks, tabs, line breaks, dashes") << u" ab-cd\tef\ngh-\r\n"_s << u"ABCD-EFGH"_s;
    QTest::newRow("Unicode white space") << u"abcd\u00A0efgh\u2028"_s << u"ABCD-EFGH"_s;
    QTest::newRow("seven left") << u"abc-defg"_s << u"ABCDEFG"_s;
    QTest::newRow("nine left") << u"abcd-efghi"_s << u"ABCDEFGHI"_s;
    QTest::newRow("nothing left") << u" - "_s << u""_s;
    QTest::newRow("outside the alphabet kept") << u"io01-lolo"_s << u"IO01-LOLO"_s;
    QTest::newRow("full upper-casing") << u"abcdefß"_s << u"ABCD-EFSS"_s;
    QTest::newRow("combining mark counts with its letter") << u"abcd\u0301efgh"_s << u"ABCD\u0301-EFGH"_s;
}

void TestServerAddress::normalizeInviteCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QCOMPARE(InviteCode::normalize(typed), code);
}

void TestServerAddress::email_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    const QString domain = u"@b.it"_s;
    QTest::newRow("plain") << u"anna@example.com"_s << true;
    QTest::newRow("254 characters") << QString(249, u'a') + domain << true;
    QTest::newRow("255 characters") << QString(250, u'a') + domain << false;
    QTest::newRow("254 characters of two code units")
        << u"e\u0301"_s.repeated(249) + domain << true;
    QTest::newRow("255 characters of two code units")
        << u"e\u0301"_s.repeated(250) + domain << false;
    QTest::newRow("blank inside") << u"anna rossi@example.com"_s << false;
    QTest::newRow("no-break space inside") << u"anna\u00A0rossi@example.com"_s << false;
    QTest::newRow("leading blank") << u" anna@example.com"_s << false;
    QTest::newRow("trailing blank") << u"anna@example.com "_s << false;
    QTest::newRow("trailing line break") << u"anna@example.com\n"_s << false;
    QTest::newRow("two @") << u"anna@rossi@example.com"_s << false;
    QTest::newRow("no dot after @") << u"anna.rossi@example"_s << false;
    QTest::newRow("nothing before @") << u"@example.com"_s << false;
    QTest::newRow("nothing after the dot") << u"anna@example."_s << false;
    QTest::newRow("nothing before the dot") << u"anna@.com"_s << false;
    QTest::newRow("any later dot") << u"anna@mail.example.co.uk"_s << true;
    QTest::newRow("empty") << u""_s << false;
}

void TestServerAddress::email()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(SignUpRules::isValidEmail(text), valid);
}

void TestServerAddress::longDate_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("text");

    QTest::newRow("winter day") << QDateTime(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::utc()) << u"5 marzo 2025"_s;
    // Rome is an hour ahead in winter, two in summer.
    QTest::newRow("new year in Rome")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 30), QTimeZone::utc()) << u"1 gennaio 2025"_s;
    QTest::newRow("summer time")
        << QDateTime(QDate(2024, 6, 30), QTime(22, 30), QTimeZone::utc()) << u"1 luglio 2024"_s;
    QTest::newRow("still the same day")
        << QDateTime(QDate(2024, 6, 30), QTime(21, 30), QTimeZone::utc()) << u"30 giugno 2024"_s;
}

void TestServerAddress::longDate()
{
    QVERIFY2(QTimeZone("Europe/Rome").isValid(), "the time zone data (tzdata) is not installed");
    QFETCH(QDateTime, date);
    QFETCH(QString, text);
    QCOMPARE(formatLongDate(date), text);
}

void TestServerAddress::freshIdentifiers()
{
    static const QRegularExpression uuid(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s);
    const QString first = makeID();
    const QString second = makeID();
    QVERIFY2(uuid.match(first).hasMatch(), qPrintable(first));
    QVERIFY2(uuid.match(second).hasMatch(), qPrintable(second));
    QVERIFY(first != second);
}

QTEST_GUILESS_MAIN(TestServerAddress)
#include "tst_serveraddress.moc"
