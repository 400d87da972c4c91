// The JSON reader and writer against Qt's own parser and writer, which the coding
// used before: whatever Qt read must read the same, whatever it refused must be
// refused, and any object must be written to the same bytes.

#include "state/ChatState.h"
#include "wire/ServerFrame.h"
#include "wire/WireCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// The reference for writing: Qt's compact form, compared byte for byte, so spacing, escapes,
// numbers and the order of keys must all match.
QByteArray qtText(const QJsonObject &json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// Qt's reading of the text, or nothing when Qt refuses it or it holds no object.
std::optional<QJsonObject> qtReading(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // A text that holds a list parses without an error, so the kind of document is checked as
    // well.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Turns a refusal into an empty result, so two ways of reading can be compared even where both
// refuse. Just DecodingError is caught: any other exception escapes and fails the test.
template<typename Read>
auto attempt(Read read) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const DecodingError &) {
        return std::nullopt;
    }
}

// The counterpart of qtReading, built the same way so that the two results compare directly.
std::optional<QJsonObject> ourReading(const QByteArray &text)
{
    try {
        return WireCoding::decodeObject(text);
    } catch (const DecodingError &) {
        return std::nullopt;
    }
}

// The same object with a member in front that makes it a long text, which the reader
// takes apart differently (shared identifiers, texts in shared blocks).
QByteArray lengthened(const QByteArray &text)
{
    // The new member goes right after the first brace, which keeps white space or a byte order
    // mark in front. {"a":1} becomes {"~":"...","a":1}, with 20000 dots in the text.
    const qsizetype open = text.indexOf('{');
    // An empty object must get no comma after the new member, or the result would be refused.
    // Trimming makes "{ }" count as empty too.
    const bool empty = text.mid(open + 1).trimmed().startsWith('}');
    return text.left(open + 1) + "\"~\":\"" + QByteArray(20000, '.') + (empty ? "\"" : "\",") + text.mid(open + 1);
}

// Builds a text from raw UTF-16 units with an explicit size, so it can hold NUL and lone
// surrogates, which literals do not express well.
QString units(std::initializer_list<char16_t> list)
{
    return QString(reinterpret_cast<const QChar *>(list.begin()), qsizetype(list.size()));
}

} // namespace

// Qt itself is asked for the expected result while the test runs, so most rows give just an input.
// Keeping the reader and writer in step with Qt matters here, including where Qt departs from the
// JSON standard.
class TestJsonCoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesAsQt_data();
    void writesAsQt();
    void readsAsQt_data();
    void readsAsQt();
    void refusesWhatQtRefuses_data();
    void refusesWhatQtRefuses();
    void agreesWithQtOnDamagedText();
    void textsReadBackWhole_data();
    void textsReadBackWhole();
    void textsOfALongReadingStandAlone();
    void recordsKeepTheLastOfEqualKeys_data();
    void recordsKeepTheLastOfEqualKeys();
};

void TestJsonCoding::writesAsQt_data()
{
    QTest::addColumn<QJsonObject>("json");

    // Wraps each text as the value of a one-member object, since the writer takes objects only.
    const auto text = [](const char *name, const QString &value) {
        QTest::newRow(name) << QJsonObject{{u"t"_s, value}};
    };
    text("quote, backslash, slash", u"\"a\\b/c\""_s);
    text("named control escapes", u"\b\f\n\r\t"_s);
    text("other control characters", units({0x0000, 0x0001, 0x001f, u'x'}));
    text("delete and latin-1", units({0x007f, 0x0080, 0x00e9, 0x00ff}));
    text("line and paragraph separators", units({0x2028, 0x2029}));
    text("emoji pair", u"👍🏽 ok"_s);
    // A surrogate without its partner has no UTF-8 form, so the writer must replace it with the
    // very bytes that Qt chooses. The next two rows put one at the end of the text and two in the
    // wrong order.
    text("lone high surrogate", units({u'a', 0xd83d, u'b'}));
    text("lone low surrogate at the end", units({u'a', 0xde00}));
    text("reversed pair", units({0xde00, 0xd83d}));
    text("noncharacters", units({0xfffe, 0xffff, 0xfdd0}));
    text("long plain text", u"abcdefghij"_s.repeated(50));
    // Sixteen plain characters, a quote, ten more, an accented letter and eight more: a writer
    // that copies plain runs in one go has to stop and start again at the right places.
    text("plain run then escape", u"abcdefghijklmnop\"qrstuvwxyz\u00e9abcdefgh"_s);

    const auto number = [](const char *name, const QJsonValue &value) {
        QTest::newRow(name) << QJsonObject{{u"n"_s, value}};
    };
    number("zero", 0);
    // 9223372036854775807 has no exact double, so it must be written as an integer. Going through
    // a double would change its last digits.
    number("largest integer", std::numeric_limits<qint64>::max());
    number("smallest integer", std::numeric_limits<qint64>::min());
    number("fraction", 1.5);
    number("whole double", 3.0);
    number("negative zero", -0.0);
    number("large double", 1e21);
    number("small double", 1e-7);
    number("shortest round trip", 0.1);
    number("denormal", 5e-324);
    number("largest double", std::numeric_limits<double>::max());
    // JSON has no form for this or for infinity, and Qt writes null for both.
    number("not a number", std::nan(""));
    number("infinity", std::numeric_limits<double>::infinity());

    QTest::newRow("empty") << QJsonObject();
    // The members are given out of order, and "Z" beside "z" shows that case counts in the order
    // of the keys.
    QTest::newRow("nested and literals")
        << QJsonObject{{u"b"_s, QJsonArray{true, false, QJsonValue::Null, QJsonObject(), QJsonArray()}},
                       {u"a"_s, QJsonObject{{u"z"_s, 1}, {u"Z"_s, u""_s}}}};
    // The order of the last keys depends on how they are compared: as UTF-16 units 0xd83d comes
    // before 0xff01, but as code points U+1F600 comes after U+FF01. The bytes agree only if both
    // sides order them alike.
    QTest::newRow("keys needing escapes and beyond ASCII")
        << QJsonObject{{u"a\"b"_s, 1}, {u"é"_s, 2}, {u"\u00e0"_s, 3}, {units({0xd83d, 0xde00}), 4},
                       {units({0xff01}), 5}, {units({0x0001}), 6}};
}

void TestJsonCoding::writesAsQt()
{
    QFETCH(QJsonObject, json);
    // Compares bytes rather than parsed values, because two different texts could read as equal
    // objects.
    QCOMPARE(WireCoding::encodeObject(json), qtText(json));
}

void TestJsonCoding::readsAsQt_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("white space everywhere") << " \t\r\n{ \"a\" : [ 1 , { } , [ ] ] , \"b\" :\"x\" }\n "_ba;
    QTest::newRow("byte order mark") << "\xef\xbb\xbf{\"a\":1}"_ba;
    // Every named escape, hexadecimal digits in both cases, and a surrogate pair that must join
    // into one emoji.
    QTest::newRow("escapes") << R"({"a":"\"\\\/\b\f\n\r\t\u00e9\u00E9\ud83d\ude00"})"_ba;
    QTest::newRow("lone surrogate escapes") << R"({"a":"\ud800","b":"x\udc00","c":"\ude00\ud83d"})"_ba;
    // Qt drops the backslash before a letter that it does not know, so \x reads as x, and \U00e9
    // as the five characters U00e9.
    QTest::newRow("unknown escapes stand for themselves") << R"({"a":"\x\'\a\U00e9"})"_ba;
    // The length is given because the text contains a NUL: six bytes up to the value, four control
    // characters, then z, a quote and a brace make 13.
    QTest::newRow("control characters inside a string") << QByteArray("{\"a\":\"\t\n\x01\x00z\"}", 13);
    // U+FEFF is kept inside a text, escapes or not.
    QTest::newRow("U+FEFF inside texts")
        << "{\"b\":\"x\xef\xbb\xbf\",\"c\":\"\\n\xef\xbb\xbfx\",\"d\":\"\xef\xbb\xbf\\t\"}"_ba;
    QTest::newRow("escaped key") << R"({"\u0069d":"x","\"":1})"_ba;
    // The first and last code point of each encoded length: U+0080 and U+07FF, U+0800 and U+FFFF,
    // U+10000 and U+10FFFF, with U+D7FF and U+E000 on either side of the surrogates.
    QTest::newRow("UTF-8 of every length") << "{\"\xc3\xa9\":\"\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80"
                                              "\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\"}"_ba;
    // Runs of 17, 33, 31 and 16 bytes lie on or next to multiples of 16, where a reader that takes
    // blocks at a time has to switch to single bytes.
    QTest::newRow("long strings around the fast path")
        << ("{\"a\":\"" + QByteArray(40, 'x') + "\\n" + QByteArray(17, 'y') + "\xc3\xa9" + QByteArray(33, 'z')
            + "\",\"" + QByteArray(31, 'k') + "\":\"" + QByteArray(16, 'w') + "\"}");
    QByteArray accents = "{";
    // Moves the first character beyond ASCII through every position from 0 to 33 and varies the
    // gap to the second from 0 to 16. At offset 20 the value is 20 a's, the accent, 3 b's, the
    // emoji and 16 c's.
    for (int offset = 0; offset < 34; ++offset)
        accents += "\"k" + QByteArray::number(offset) + "\":\"" + QByteArray(offset, 'a') + "\xc3\xa9"
            + QByteArray(offset % 17, 'b') + "\xf0\x9f\x91\x8d" + QByteArray(16, 'c') + "\",";
    // The loop leaves a comma after its last member, so one more member is needed before the
    // brace.
    QTest::newRow("texts beyond ASCII at every offset") << accents + "\"z\":\"\xe2\x82\xac\"}";
    QTest::newRow("integers") << R"({"a":0,"b":-0,"c":9223372036854775807,"d":-9223372036854775808,"e":12})"_ba;
    // One past each end of the 64-bit range, then thirty digits: no qint64 holds these, and both
    // readers must settle on the same value.
    QTest::newRow("beyond 64 bits")
        << R"({"a":9223372036854775808,"b":-9223372036854775809,"c":123456789012345678901234567890})"_ba;
    QTest::newRow("doubles") << R"({"a":1.5,"b":-2.25e3,"c":1E+2,"d":1e-7,"e":5e-324,"f":1.0,"g":0.1})"_ba;
    // The JSON standard allows none of these forms, but Qt reads them, so this reader has to as
    // well.
    QTest::newRow("numbers Qt is lenient with") << R"({"a":.5,"b":1.,"c":-.25,"d":1.e3,"e":0.})"_ba;
    QTest::newRow("literals") << R"({"a":true,"b":false,"c":null})"_ba;
    QTest::newRow("last of equal keys wins") << R"({"a":1,"b":2,"a":[3]})"_ba;
    QTest::newRow("empty key and empty object") << R"({"":{}})"_ba;
    // The object is one level and the lists are 1023, together 1024, the deepest that is still
    // read. One level more is among the refused rows.
    QTest::newRow("nested 1024 deep") << "{\"a\":" + QByteArray(1023, '[') + QByteArray(1023, ']') + "}";
}

void TestJsonCoding::readsAsQt()
{
    QFETCH(QByteArray, text);
    // Each row is read twice, as it stands and made long, so both ways of taking a text apart are
    // held to the same result.
    for (const QByteArray &form : {text, lengthened(text)}) {
        const std::optional<QJsonObject> expected = qtReading(form);
        // Guards the table: a row that Qt refuses belongs in the other test.
        QVERIFY2(expected, "Qt refuses the row");
        QCOMPARE(WireCoding::decodeObject(form), *expected);
        // What was read must also be written as Qt writes it, which shows differences that
        // comparing the objects might hide, such as an integer against an equal double.
        QCOMPARE(WireCoding::encodeObject(WireCoding::decodeObject(form)), qtText(*expected));
    }
}

void TestJsonCoding::refusesWhatQtRefuses_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("white space only") << " \n"_ba;
    QTest::newRow("cut in a key") << R"({"ab)"_ba;
    QTest::newRow("cut in a string") << R"({"a":"b)"_ba;
    QTest::newRow("cut after a value") << R"({"a":1)"_ba;
    QTest::newRow("cut in a list") << R"({"a":[1,2)"_ba;
    QTest::newRow("cut in an escape") << R"({"a":"\u00)"_ba;
    QTest::newRow("no colon") << R"({"a" 1})"_ba;
    QTest::newRow("no comma") << R"({"a":1 "b":2})"_ba;
    QTest::newRow("no comma in a list") << R"({"a":[1 2]})"_ba;
    QTest::newRow("comma before the end") << R"({"a":1,})"_ba;
    QTest::newRow("comma before the end of a list") << R"({"a":[1,]})"_ba;
    QTest::newRow("comma first") << R"({,"a":1})"_ba;
    QTest::newRow("key not a string") << R"({a:1})"_ba;
    QTest::newRow("text after the end") << R"({"a":1}x)"_ba;
    QTest::newRow("second object") << R"({"a":1}{})"_ba;
    // Seven bytes of valid JSON and one NUL, counted by the explicit length. A reader that stops
    // at a NUL would wrongly accept it.
    QTest::newRow("NUL after the end") << QByteArray("{\"a\":1}\0", 8);
    // JSON knows four white space characters: blank, tab, line feed and carriage return. A
    // vertical tab is not one of them.
    QTest::newRow("vertical tab as white space") << "{\"a\":1}\x0b"_ba;
    QTest::newRow("bad hexadecimal escape") << R"({"a":"\u00g9"})"_ba;
    // NUL spelled in two bytes where one is enough. The next row does the same to a slash, in
    // three bytes.
    QTest::newRow("overlong UTF-8") << "{\"a\":\"\xc0\x80\"}"_ba;
    QTest::newRow("three-byte overlong") << "{\"a\":\"\xe0\x80\xaf\"}"_ba;
    QTest::newRow("encoded surrogate") << "{\"a\":\"\xed\xa0\x80\"}"_ba;
    // These bytes would decode to U+110000, one past the last code point.
    QTest::newRow("beyond U+10FFFF") << "{\"a\":\"\xf4\x90\x80\x80\"}"_ba;
    QTest::newRow("lone continuation byte") << "{\"a\":\"\x80\"}"_ba;
    QTest::newRow("cut UTF-8 sequence") << "{\"a\":\"\xe2\x82\"}"_ba;
    QTest::newRow("UTF-8 byte outside a string") << "{\"a\":1\xc2\xa0}"_ba;
    QTest::newRow("sign alone") << R"({"a":-})"_ba;
    QTest::newRow("exponent without digits") << R"({"a":1e})"_ba;
    QTest::newRow("signed exponent without digits") << R"({"a":1e+})"_ba;
    QTest::newRow("leading zero") << R"({"a":01})"_ba;
    QTest::newRow("plus sign") << R"({"a":+1})"_ba;
    // Past the largest double, about 1.8e308. It must be refused rather than read as infinity, and
    // the next row likewise rather than as zero.
    QTest::newRow("overflowing double") << R"({"a":1e400})"_ba;
    QTest::newRow("underflowing double") << R"({"a":1e-400})"_ba;
    QTest::newRow("NaN") << R"({"a":NaN})"_ba;
    QTest::newRow("short literal") << R"({"a":nul})"_ba;
    QTest::newRow("long literal") << R"({"a":truee})"_ba;
    // One object and 1024 lists make 1025 levels, one more than is read.
    QTest::newRow("nested 1025 deep") << "{\"a\":" + QByteArray(1024, '[') + QByteArray(1024, ']') + "}";
}

// Checks first that Qt refuses the row, so a row which Qt would read fails as a mistake in the
// table and not as one in the reader.
void TestJsonCoding::refusesWhatQtRefuses()
{
    QFETCH(QByteArray, text);
    QVERIFY2(!qtReading(text), "Qt reads the row");
    QVERIFY_THROWS_EXCEPTION(DecodingError, WireCoding::decodeObject(text));
}

// Texts with random damage, from a fixed seed: we read exactly what Qt reads, and a
// frame read straight from the text is the frame read from what Qt made of it.
void TestJsonCoding::agreesWithQtOnDamagedText()
{
    // The first is a whole server frame, written as two adjacent raw strings; the second mixes
    // every kind of JSON value but is no frame.
    const QList<QByteArray> originals{
        R"({"type":"message","message":{"authorID":"u-1","id":"m-1","reactions":[{"emoji":"👍","userIDs":["u-2"]}],)"
        R"("seq":12,"sentAt":"2024-05-01T10:20:30.123Z","text":"Sì, \"certo\"\n\u00e9 \ud83d\ude00 a/b"}})"_ba,
        R"({"a":[1,-2.5e3,true,false,null,{},[]],"b":{"c":"\\","d":0.25,"é":-0}})"_ba,
    };
    // Bytes likely to matter: structure, digits, letters of the literals, pieces of UTF-8 and a
    // NUL. EF, BB and BF, which make up U+FEFF, are left out, so the difference that
    // textsReadBackWhole covers does not come up here.
    const QByteArray specials = "{}[]\",:\\ -.0123456789eEtrufalsn\x80\xc3\xa9\xed\xa0\xf0\x9f\x00\x1f"_ba;
    // With a fixed seed every run damages the texts in the same way, so a failure can be repeated.
    QRandomGenerator random(20240501);
    int agreedReads = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray text = originals.at(random.bounded(int(originals.size())));
        // One to three changes for each text.
        for (int change = 1 + random.bounded(3); change > 0; --change) {
            // May equal the size, so an insertion can also append. It also keeps the bound above
            // zero when an earlier change has emptied the text.
            const int at = random.bounded(int(text.size()) + 1);
            const char special = specials.at(random.bounded(int(specials.size())));
            switch (random.bounded(4)) {
            case 0:
                text.insert(at, special);
                break;
            case 1:
                // A position at the end has no byte to replace, and this change is then skipped.
                if (at < text.size())
                    text[at] = special;
                break;
            case 2:
                text.remove(at, 1 + random.bounded(3));
                break;
            default:
                text.truncate(at);
            }
        }
        const std::optional<QJsonObject> expected = qtReading(text);
        const std::optional<QJsonObject> read = ourReading(text);
        // Percent encoding makes the damaged bytes printable, so that a failing text can be copied
        // from the output.
        QVERIFY2(expected.has_value() == read.has_value(), text.toPercentEncoding().constData());
        // Reads the frame straight from the text, without an object in between. This is the route
        // compared below with reading it from Qt's object.
        const auto frame = attempt([&] { return WireCoding::decode<ServerFrame>(text); });
        if (expected) {
            QVERIFY2(*read == *expected, text.toPercentEncoding().constData());
            ++agreedReads;
            // Valid JSON need not be a valid frame, so both routes may also agree by refusing.
            QVERIFY2(frame == attempt([&] { return ServerFrame::fromJson(*expected); }),
                     text.toPercentEncoding().constData());
        } else {
            QVERIFY2(!frame, text.toPercentEncoding().constData());
        }
    }
    // Enough damaged texts still read to compare what they read as.
    QVERIFY(agreedReads > 1000);
}

// Qt's parser drops a U+FEFF that starts a text without escapes; this reader keeps it,
// so that whatever is written reads back the same.
void TestJsonCoding::textsReadBackWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("starts with U+FEFF") << units({0xfeff, u'o', u'k'});
    QTest::newRow("two of them") << units({0xfeff, 0xfeff, 0x00e9});
    QTest::newRow("after an escaped character") << units({u'\n', 0xfeff, u'x'});
    QTest::newRow("U+FEFF alone") << units({0xfeff});
}

// Compares with the original rather than with Qt's reading, which would lack the leading U+FEFF.
void TestJsonCoding::textsReadBackWhole()
{
    QFETCH(QString, text);
    // The text is key and value at once, as the two could be read differently.
    const QJsonObject json{{text, text}};
    QCOMPARE(WireCoding::decodeObject(WireCoding::encodeObject(json)), json);

    ChatState state;
    state.organization = text;
    state.users.insert(text, User{text, text, std::nullopt, Role::Staff, std::nullopt, false, std::nullopt});
    // A name of 20000 characters makes the text long, so the second reading takes the route with
    // shared blocks.
    state.users.insert(u"~"_s, User{u"~"_s, QString(20000, u'.'), std::nullopt, Role::Staff, std::nullopt, false,
                                    std::nullopt});
    QCOMPARE(WireCoding::decode<ChatState>(WireCoding::encode(state)), state);
}

// The texts of a long reading share blocks, yet each stands alone: changing one leaves
// the others as they were, while they are there and after they have gone.
void TestJsonCoding::textsOfALongReadingStandAlone()
{
    ChatState state;
    state.organization = u"Studio"_s;
    // The third name is there only for its length. Its key is cut to eight dots, while the two
    // short names serve as their own keys.
    for (const QString &name : {u"Anna"_s, u"Bruno"_s, QString(20000, u'.')})
        state.users.insert(name.left(8), User{name.left(8), name, std::nullopt, Role::Staff, std::nullopt, false,
                                              std::nullopt});
    ChatState read = WireCoding::decode<ChatState>(WireCoding::encode(state));
    QCOMPARE(read, state);

    // Every text ends in a 0, as Qt's own do.
    QCOMPARE(read.organization.utf16()[read.organization.size()], 0);
    // Both are copies that may still use the shared block. Appending must give them memory of
    // their own instead of writing over the neighbouring text.
    QString organization = read.organization;
    QString anna = read.users.value(u"Anna"_s).name;
    organization.append(u" Rossi"_s);
    // The original and a text not touched at all are both unchanged by the append.
    QCOMPARE(read.organization, u"Studio"_s);
    QCOMPARE(read.users.value(u"Bruno"_s).name, u"Bruno"_s);
    // Drops every other user of what was read, so the copy taken before must keep its characters
    // alive by itself.
    read = ChatState();
    anna.append(u"lisa"_s);
    QCOMPARE(anna, u"Annalisa"_s);
    QCOMPARE(anna.utf16()[anna.size()], 0);
    QCOMPARE(organization, u"Studio Rossi"_s);
}

// A key written twice reads as Qt's parser left it, with its last value, in frames and
// stored files alike, whatever the first value was: the record read straight from the
// text is the record read from Qt's reading of it, or both are refused.
void TestJsonCoding::recordsKeepTheLastOfEqualKeys_data()
{
    // "stored" chooses between a saved chat state and a server frame, and "reads" says whether the
    // last values make a valid record.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("reads");

    const auto frame = [](const char *name, const QByteArray &text, bool reads) {
        QTest::newRow(name) << false << text << reads;
    };
    frame("number, then text", R"({"online":true,"type":"presence","userID":1,"userID":"u"})"_ba, true);
    frame("text, then text", R"({"online":true,"type":"presence","userID":"a","userID":"b"})"_ba, true);
    frame("text, then number", R"({"online":true,"type":"presence","userID":"u","userID":1})"_ba, false);
    frame("null, then text", R"({"replyTo":null,"type":"ok","replyTo":"r"})"_ba, true);
    // The text in the middle would do, but the list written last decides, so the frame is refused.
    frame("list, then text, then list", R"({"online":true,"type":"presence","userID":[],"userID":"u","userID":[1]})"_ba,
          false);
    // Two members are wrong at the same time and both are put right later, so a reader must
    // remember more than one pending error.
    frame("two keys wrong, both written again",
          R"({"online":"x","type":"presence","userID":{},"online":false,"userID":"u"})"_ba, true);
    // The kind of frame is not settled until the last type has been seen, here after the other
    // members.
    frame("type as number, then as text", R"({"online":true,"type":1,"userID":"u","type":"presence"})"_ba, true);
    frame("type as text, then as list", R"({"online":true,"type":"presence","userID":"u","type":["presence"]})"_ba,
          false);
    frame("type null, then text", R"({"type":null,"online":true,"userID":"u","type":"presence"})"_ba, true);
    // The first message lacks most of its members, yet that counts for nothing once a whole one
    // replaces it.
    frame("nested record lacking a key, then whole",
          R"({"message":{"id":"s"},"type":"message","message":{"authorID":"u","clientID":"m","conversationID":"c",)"
          R"("id":"s","seq":1,"sentAt":"2024-05-01T10:20:30.123Z","text":"t"}})"_ba,
          true);
    frame("key inside a nested record",
          R"({"message":{"authorID":"u","clientID":"m","conversationID":"c","id":"s","seq":"1",)"
          R"("sentAt":"2024-05-01T10:20:30.123Z","seq":1,"text":"t"},"type":"message"})"_ba,
          true);
    // The wrong value belongs to one entry of the map. Its repair comes after another entry, so
    // the reader has to track errors by key.
    frame("map key, wrong then right",
          R"({"conversation":{"id":"c","kind":"direct","lastSeq":2,"reads":{"u":"2","v":1,"u":2},"title":"t"},)"
          R"("type":"conversation"})"_ba,
          true);
    // 2.5 is not a whole number, and it replaces the good 2 before it.
    frame("map key, right then wrong",
          R"({"conversation":{"id":"c","kind":"direct","lastSeq":2,"reads":{"u":2,"u":2.5},"title":"t"},)"
          R"("type":"conversation"})"_ba,
          false);
    // An error that a later member could have put right must not hide that the text itself breaks
    // off.
    frame("wrong value, then broken JSON", R"({"online":true,"type":"presence","userID":1,"userID":"u)"_ba, false);

    const auto stored = [](const char *name, const QByteArray &text, bool reads) {
        QTest::newRow(name) << true << text << reads;
    };
    stored("stored text, number then text", R"({"organization":3,"organization":"Studio"})"_ba, true);
    stored("stored text, text then list", R"({"organization":"Studio","organization":[]})"_ba, false);
    stored("stored map entry, wrong then right",
           R"({"historyStart":{"c":"3","d":4,"c":3},"revisions":{"c":1,"c":2}})"_ba, true);
    stored("stored user, lacking a name then whole",
           R"({"users":{"u":{"id":"u","role":"staff"},"u":{"id":"u","name":"Anna","role":"staff"}}})"_ba, true);
    // The kind of value changes, not just its content: the empty object is replaced by a proper
    // list of messages.
    stored("stored list, object then list",
           R"({"messages":{"c":{}},"messages":{"c":[{"authorID":"u","clientID":"m","conversationID":"c",)"
           R"("id":"s","seq":1,"sentAt":"2024-05-01T10:20:30.123Z","text":"t"}]}})"_ba,
           true);
}

void TestJsonCoding::recordsKeepTheLastOfEqualKeys()
{
    QFETCH(bool, stored);
    QFETCH(QByteArray, text);
    QFETCH(bool, reads);

    const std::optional<QJsonObject> qt = qtReading(text);
    if (stored) {
        const auto expected = attempt([&] { return ChatState::fromJson(qt.value_or(QJsonObject())); });
        const auto read = attempt([&] { return WireCoding::decode<ChatState>(text); });
        // The row's own claim is tested first against the route through Qt, and the direct route
        // is then held to that result.
        QCOMPARE(expected.has_value(), reads && qt);
        QCOMPARE(read.has_value(), expected.has_value());
        if (read)
            QVERIFY(*read == *expected);
    } else {
        // For broken JSON there is no object, and an empty one takes its place. It has no type and
        // so must be refused, which gives the expected answer for that row.
        const auto expected = attempt([&] { return ServerFrame::fromJson(qt.value_or(QJsonObject())); });
        const auto read = attempt([&] { return WireCoding::decode<ServerFrame>(text); });
        QCOMPARE(expected.has_value(), reads && qt);
        QCOMPARE(read.has_value(), expected.has_value());
        // When both routes refuse there is nothing to compare. Otherwise the frames are compared
        // by the bytes that they are written as.
        if (read)
            QCOMPARE(WireCoding::encode(*read), WireCoding::encode(*expected));
    }
}

QTEST_GUILESS_MAIN(TestJsonCoding)
#include "tst_jsoncoding.moc"
