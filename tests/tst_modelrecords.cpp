/*
 * Pins down how the chat's record types are written to and read from JSON. Tables of rows compare
 * encoded records byte for byte and feed the decoder broken JSON that must raise a DecodingError.
 * Further cases settle which fields may be missing or null, and send values through encode and
 * decode to see that nothing changes. The initials derived from a user's name have a table of
 * their own. Where a slot has a partner ending in _data, Qt Test calls that one first to build the
 * rows, then runs the slot once for each row.
 */
#include "model/ChatMessage.h"
#include "model/ClientCompany.h"
#include "model/Conversation.h"
#include "model/Invite.h"
#include "model/PendingMessage.h"
#include "model/ReceiptEntry.h"
#include "model/User.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

// Failed comparisons print the record's JSON.
template<JsonRecord T>
char *toString(const T &value)
{
    // Qt Test frees the returned text with delete[], which matches the allocation made by qstrdup.
    return qstrdup(WireCoding::encode(value).constData());
}

class TestModelRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesExactJson_data();
    void writesExactJson();
    void readingFails_data();
    void readingFails();
    void fillsDefaults();
    void keepsReplyToSeqWithoutReply();
    void roundTrips();
    void initials_data();
    void initials();
};

// UTC with no milliseconds, so it is written as 2024-05-01T10:20:30.000Z; the other fixed dates
// are offsets from it.
static const QDateTime sentAt = QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::UTC);

// Fills every field, with a slash and emoji in the texts that must come out unescaped. The offsets
// give 10:20:30.123 for sentAt, 10:21:30 for editedAt and 10:22:30 for deletedAt.
static ChatMessage fullMessage()
{
    return ChatMessage{u"m7"_s, u"6f1c0a52-0000-4000-8000-000000000007"_s, u"k1"_s, 7, u"u2"_s, u"Ciao/ecco 👋"_s,
                       sentAt.addMSecs(123), 5, QuotedMessage{5, u"u1"_s, u"prima"_s, true},
                       sentAt.addSecs(60), sentAt.addSecs(120),
                       {Reaction{u"👍"_s, {u"u1"_s, u"u3"_s}}, Reaction{u"❤️"_s, {u"u2"_s}}}, 4};
}

template<JsonRecord T>
static T read(const char *json)
{
    return WireCoding::decode<T>(QByteArray(json));
}

// Records are encoded while the table is built, so each row carries finished bytes. The expected
// texts show the format's rules: keys in alphabetical order, no spaces, unset optionals left out.
void TestModelRecords::writesExactJson_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");

    // email, clientID and avatar are unset and leave no key, whereas isAdmin is written even when
    // false.
    QTest::newRow("user with no optionals")
        << WireCoding::encode(User{u"u1"_s, u"Anna Rossi"_s, {}, Role::Staff, {}, false, {}})
        << R"({"id":"u1","isAdmin":false,"name":"Anna Rossi","role":"staff"})"_ba;
    QTest::newRow("user with every field")
        << WireCoding::encode(User{u"u2"_s, u"Bruno"_s, u"b@acme.it"_s, Role::Client, u"c1"_s, true, u"/avatars/u2.png"_s})
        << R"({"avatar":"/avatars/u2.png","clientID":"c1","email":"b@acme.it","id":"u2","isAdmin":true,"name":"Bruno","role":"client"})"_ba;
    // Dates carry three decimals even when the milliseconds are zero.
    QTest::newRow("company without notes")
        << WireCoding::encode(ClientCompany{u"c1"_s, u"Acme"_s, {}, sentAt})
        << R"({"createdAt":"2024-05-01T10:20:30.000Z","id":"c1","name":"Acme"})"_ba;
    // An empty text and a false flag are ordinary values, not unset ones, so both appear.
    QTest::newRow("quote with defaults")
        << WireCoding::encode(QuotedMessage{2, u"u2"_s, {}, false})
        << R"({"authorID":"u2","deleted":false,"seq":2,"text":""})"_ba;
    QTest::newRow("message with every field") << WireCoding::encode(fullMessage())
        << R"({"authorID":"u2","clientID":"6f1c0a52-0000-4000-8000-000000000007","conversationID":"k1",)"
           R"("deletedAt":"2024-05-01T10:22:30.000Z","editedAt":"2024-05-01T10:21:30.000Z","id":"m7",)"
           R"("reactions":[{"emoji":"👍","userIDs":["u1","u3"]},{"emoji":"❤️","userIDs":["u2"]}],)"
           R"("reply":{"authorID":"u1","deleted":true,"seq":5,"text":"prima"},"replyToSeq":5,"revision":4,)"
           R"("sentAt":"2024-05-01T10:20:30.123Z","seq":7,"text":"Ciao/ecco 👋"})"_ba;
    // The unset memberIDs and lastMessage disappear, but the empty reads and delivered maps are
    // written as {}.
    QTest::newRow("minimal direct conversation")
        << WireCoding::encode(Conversation{u"k1"_s, ConversationKind::Direct, {}, u"Acme"_s, {}, 0, {}, {}, {}, 0})
        << R"({"delivered":{},"id":"k1","kind":"direct","lastSeq":0,"reads":{},"revision":0,"title":"Acme"})"_ba;
    // reads is given with u2 first and must come out with u1 first, so the bytes do not depend on
    // insertion order.
    QTest::newRow("group conversation")
        << WireCoding::encode(Conversation{u"k2"_s, ConversationKind::Group, u"c1"_s, u"Team"_s,
                                           QList{u"u1"_s, u"u2"_s}, 9, {}, {{u"u2"_s, 9}, {u"u1"_s, 8}},
                                           {{u"u1"_s, 9}}, 3})
        << R"({"clientID":"c1","delivered":{"u1":9},"id":"k2","kind":"group","lastSeq":9,)"
           R"("memberIDs":["u1","u2"],"reads":{"u1":8,"u2":9},"revision":3,"title":"Team"})"_ba;
    QTest::newRow("receipt without dates") << WireCoding::encode(ReceiptEntry{u"u3"_s, {}, {}})
                                           << R"({"userID":"u3"})"_ba;
    QTest::newRow("failed pending message")
        << WireCoding::encode(PendingMessage{u"p1"_s, u"k1"_s, u"testo"_s, sentAt, u"Errore"_s, 4})
        << R"({"clientID":"p1","conversationID":"k1","createdAt":"2024-05-01T10:20:30.000Z","failure":"Errore",)"
           R"("replyToSeq":4,"text":"testo"})"_ba;
    QTest::newRow("invite")
        << WireCoding::encode(Invite{u"ABCD-EFGH"_s, u"c1"_s, u"Carla"_s, u"c@acme.it"_s, sentAt})
        << R"({"clientID":"c1","code":"ABCD-EFGH","email":"c@acme.it","expiresAt":"2024-05-01T10:20:30.000Z","name":"Carla"})"_ba;
}

// Compares bytes and not parsed objects, so a change in key order or spacing fails too.
void TestModelRecords::writesExactJson()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QCOMPARE(written, expected);
}

// Reads the JSON as the named record and returns the error's description, or
// nothing when reading succeeded.
static std::optional<QString> readingError(const QString &record, const QByteArray &json)
{
    try {
        // A table column can carry a name but not a type, so the name picks the decode
        // instantiation here. A new record type needs its own branch, or its rows abort the
        // program.
        if (record == "User"_L1)
            WireCoding::decode<User>(json);
        else if (record == "ClientCompany"_L1)
            WireCoding::decode<ClientCompany>(json);
        else if (record == "QuotedMessage"_L1)
            WireCoding::decode<QuotedMessage>(json);
        else if (record == "ChatMessage"_L1)
            WireCoding::decode<ChatMessage>(json);
        else if (record == "Conversation"_L1)
            WireCoding::decode<Conversation>(json);
        else if (record == "ReceiptEntry"_L1)
            WireCoding::decode<ReceiptEntry>(json);
        else if (record == "PendingMessage"_L1)
            WireCoding::decode<PendingMessage>(json);
        else if (record == "Invite"_L1)
            WireCoding::decode<Invite>(json);
        else
            qFatal("unknown record %s", qPrintable(record));
    } catch (const DecodingError &error) {
        return error.description();
    }
    return std::nullopt;
}

// Rows are meant to break one rule each. Those with a description also fix the exact error text;
// the others only require that reading fails.
void TestModelRecords::readingFails_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("description"); // checked when not empty

    // The inside of a message object without its braces or sentAt, so that a row can leave the
    // date out, spoil it, or add a bad field after a good one.
    const QByteArray message = R"("id":"m1","clientID":"c","conversationID":"k1","seq":1,"authorID":"u1")";
    const auto row = [](const char *name, const char *record, const QByteArray &json, const QString &description = {}) {
        QTest::newRow(name) << QString::fromLatin1(record) << json << description;
    };

    row("user without id", "User", R"({"name":"A","role":"staff"})");
    // For a required field null is as bad as a missing key, unlike the fields with defaults in
    // fillsDefaults.
    row("user with null name", "User", R"({"id":"u1","name":null,"role":"staff"})");
    row("user without role", "User", R"({"id":"u1","name":"A"})");
    // Enum names are matched exactly: "staff" is a role and "Staff" is not.
    row("role differing in case", "User", R"({"id":"u1","name":"A","role":"Staff"})");
    row("unknown role", "User", R"({"id":"u1","name":"A","role":"admin"})");
    row("role not a string", "User", R"({"id":"u1","name":"A","role":0})");
    row("isAdmin not a boolean", "User", R"({"id":"u1","name":"A","role":"staff","isAdmin":"true"})");
    row("email not a string", "User", R"({"id":"u1","name":"A","role":"staff","email":5})");
    row("company without createdAt", "ClientCompany", R"({"id":"c1","name":"Acme"})");
    row("quote without seq", "QuotedMessage", R"({"authorID":"u1"})");
    // A fraction must be refused, not cut down to 1.
    row("quote with fractional seq", "QuotedMessage", R"({"seq":1.5,"authorID":"u1"})");
    // The number is 2^63, one more than a qint64 can hold; it must neither wrap nor be clamped.
    row("quote with seq beyond 64 bits", "QuotedMessage", R"({"seq":9223372036854775808,"authorID":"u1"})");
    row("message without sentAt", "ChatMessage", "{" + message + "}");
    row("sentAt a number", "ChatMessage", "{" + message + R"(,"sentAt":1714558830})");
    // The error text quotes the offending value as it was received.
    row("sentAt not a date", "ChatMessage", "{" + message + R"(,"sentAt":"1 maggio 2024"})",
        u"Data non valida: 1 maggio 2024"_s);
    // Well formed, but February has no 30th. editedAt is optional, yet a value that is present and
    // invalid is an error and is not treated as unset.
    row("editedAt impossible", "ChatMessage", "{" + message + R"(,"sentAt":"2024-05-01T10:20:30Z","editedAt":"2024-02-30T00:00:00Z"})",
        u"Data non valida: 2024-02-30T00:00:00Z"_s);
    row("text not a string", "ChatMessage", "{" + message + R"(,"sentAt":"2024-05-01T10:20:30Z","text":5})");
    row("revision not a number", "ChatMessage", "{" + message + R"(,"sentAt":"2024-05-01T10:20:30Z","revision":"1"})");
    row("reactions not a list", "ChatMessage", "{" + message + R"(,"sentAt":"2024-05-01T10:20:30Z","reactions":{}})");
    // The second reaction lacks userIDs. One bad element rejects the whole message; it is not
    // skipped to keep the good one.
    row("one reaction unreadable", "ChatMessage",
        "{" + message + R"(,"sentAt":"2024-05-01T10:20:30Z","reactions":[{"emoji":"👍","userIDs":[]},{"emoji":"👎"}]})");
    // The quote has no authorID, and its failure spreads to the message around it.
    row("reply unreadable", "ChatMessage", "{" + message + R"(,"sentAt":"2024-05-01T10:20:30Z","reply":{"seq":1}})");
    row("conversation without title", "Conversation", R"({"id":"k1","lastSeq":0})");
    row("conversation without lastSeq", "Conversation", R"({"id":"k1","title":"T"})");
    row("kind differing in case", "Conversation", R"({"id":"k1","title":"T","lastSeq":0,"kind":"Group"})");
    row("unknown kind", "Conversation", R"({"id":"k1","title":"T","lastSeq":0,"kind":"channel"})");
    row("kind not a string", "Conversation", R"({"id":"k1","title":"T","lastSeq":0,"kind":1})");
    row("memberIDs not a list", "Conversation", R"({"id":"k1","title":"T","lastSeq":0,"memberIDs":"u1"})");
    // The text "3" is not converted to a number.
    row("reads holding a text", "Conversation", R"({"id":"k1","title":"T","lastSeq":0,"reads":{"u1":"3"}})");
    row("lastMessage unreadable", "Conversation", R"({"id":"k1","title":"T","lastSeq":1,"lastMessage":{"id":"m1"}})");
    // Both receipt dates may be absent, but one of the wrong type still fails.
    row("receipt date a number", "ReceiptEntry", R"({"userID":"u1","readAt":0})");
    row("pending message with null text", "PendingMessage",
        R"({"clientID":"p","conversationID":"k","text":null,"createdAt":"2024-05-01T10:20:30Z"})");

    const QJsonObject invite{{u"code"_s, u"ABCD"_s}, {u"clientID"_s, u"c1"_s}, {u"name"_s, u"N"_s},
                             {u"email"_s, u"e@x.it"_s}, {u"expiresAt"_s, u"2024-05-01T10:20:30Z"_s}};
    // The complete invite has to be readable first; otherwise the rows below could fail for a
    // reason other than the removed key.
    QVERIFY(!readingError(u"Invite"_s, WireCoding::encodeObject(invite)));
    // Five keys give five rows, each lacking just one of them.
    for (const QString &key : invite.keys()) {
        QJsonObject lacking = invite;
        lacking.remove(key);
        // The text behind qPrintable lives only until the end of this statement, which is enough
        // because newRow copies the row's name.
        row(qPrintable("invite without "_L1 + key), "Invite", WireCoding::encodeObject(lacking));
    }
}

void TestModelRecords::readingFails()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, json);
    QFETCH(QString, description);
    const std::optional<QString> error = readingError(record, json);
    // Has to come before the comparison, which dereferences the error.
    QVERIFY(error);
    if (!description.isEmpty())
        QCOMPARE(*error, description);
}

// Null and a missing key mean the same for fields that have a default: false, empty text, an empty
// list or map, zero, or an unset optional.
void TestModelRecords::fillsDefaults()
{
    QCOMPARE(read<User>(R"({"id":"u1","name":"A","role":"client","isAdmin":null})"),
             (User{u"u1"_s, u"A"_s, {}, Role::Client, {}, false, {}}));
    QCOMPARE(read<QuotedMessage>(R"({"seq":3,"authorID":"u1","text":null})"), (QuotedMessage{3, u"u1"_s, u""_s, false}));
    // The unknown key "extra" is ignored, and a null reply reads as no reply.
    QCOMPARE(read<ChatMessage>(R"({"id":"m1","clientID":"c","conversationID":"k1","seq":1,"authorID":"u1",)"
                               R"("text":null,"sentAt":"2024-05-01T10:20:30Z","reply":null,"extra":true})"),
             (ChatMessage{u"m1"_s, u"c"_s, u"k1"_s, 1, u"u1"_s, u""_s, sentAt, {}, {}, {}, {}, {}, 0}));
    // Both texts below must give this same value, the first by leaving keys out and the second by
    // setting them to null. A missing kind means Direct.
    const Conversation direct{u"k1"_s, ConversationKind::Direct, {}, u"T"_s, {}, 0, {}, {}, {}, 0};
    QCOMPARE(read<Conversation>(R"({"id":"k1","title":"T","lastSeq":0})"), direct);
    QCOMPARE(read<Conversation>(R"({"id":"k1","title":"T","lastSeq":0,"kind":null,"reads":null,"memberIDs":null})"), direct);
}

// A message may name the seq it answers without carrying the quote. The number must survive
// reading and writing on its own, with no reply made up for it.
void TestModelRecords::keepsReplyToSeqWithoutReply()
{
    // Already in the written form, with sorted keys, an empty reactions list and milliseconds, so
    // that re-encoding can be compared byte for byte.
    const QByteArray json = R"({"authorID":"u1","clientID":"c","conversationID":"k1","id":"m1","reactions":[],)"
                            R"("replyToSeq":3,"revision":0,"sentAt":"2024-05-01T10:20:30.000Z","seq":4,"text":"sì"})";
    const ChatMessage message = WireCoding::decode<ChatMessage>(json);
    QCOMPARE(message.replyToSeq, std::optional<qint64>(3));
    QVERIFY(!message.reply);
    QCOMPARE(WireCoding::encode(message), json);
}

// A failing QCOMPARE returns from this helper only: the case is marked as failed, but the records
// after it are still checked.
template<JsonRecord T>
static void checkRoundTrip(const T &value)
{
    QCOMPARE(WireCoding::decode<T>(WireCoding::encode(value)), value);
}

void TestModelRecords::roundTrips()
{
    // Loses the quote and the deletion date but keeps replyToSeq 5 and editedAt, giving a mix of
    // set and unset optionals.
    ChatMessage partial = fullMessage();
    partial.reply.reset();
    partial.deletedAt.reset();
    // Built from whole milliseconds in UTC, the precision the written dates have, so the current
    // time can come back equal.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), Qt::UTC);

    checkRoundTrip(User{u"u2"_s, u"Bruno"_s, u"b@acme.it"_s, Role::Client, u"c1"_s, true, u"data:image/png;base64,AA=="_s});
    checkRoundTrip(ClientCompany{u"c1"_s, u"Acme"_s, u"note\ninterne"_s, at});
    checkRoundTrip(fullMessage());
    // An empty member list here and an unset one in the next record must stay different: an empty
    // list may not come back as unset, nor the reverse.
    checkRoundTrip(Conversation{u"k2"_s, ConversationKind::Group, {}, u"Team"_s, QList<QString>{}, 7, fullMessage(),
                                {{u"u1"_s, 7}}, {{u"u1"_s, 7}, {u"u2"_s, 6}}, 4});
    checkRoundTrip(Conversation{u"k1"_s, ConversationKind::Direct, u"c1"_s, u"Acme"_s, {}, 7, partial, {}, {}, 0});
    // 9223372036854775807 has no exact double; a detour through one would round it to 2^63 and the
    // comparison would fail.
    checkRoundTrip(QuotedMessage{std::numeric_limits<qint64>::max(), u"u1"_s, {}, false});
    checkRoundTrip(QuotedMessage{std::numeric_limits<qint64>::min(), u"u1"_s, {}, false});
    // The two dates lie 1 ms apart, so dropping or rounding the milliseconds would show.
    checkRoundTrip(ReceiptEntry{u"u3"_s, at, at.addMSecs(1)});
    checkRoundTrip(PendingMessage{u"p1"_s, u"k1"_s, u"testo"_s, at, {}, {}});
    checkRoundTrip(Invite{u"ABCD-EFGH"_s, u"c1"_s, u"Carla"_s, u"c@acme.it"_s, at});
}

// The expected rule is the first character of each of the first two words, in upper case, or "?"
// when there is no word.
void TestModelRecords::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");

    QTest::newRow("three words") << u"alpha beta gamma"_s << u"AB"_s;
    QTest::newRow("one word") << u"alpha"_s << u"A"_s;
    // Blanks at either end must not count as empty words.
    QTest::newRow("tab between, blanks around") << u"  alpha\tbeta  "_s << u"AB"_s;
    // U+00A0 and U+3000 separate words just as a plain space does.
    QTest::newRow("no-break and ideographic spaces") << u"alpha\u00A0beta\u3000gamma"_s << u"AB"_s;
    QTest::newRow("line break") << u"alpha\nbeta"_s << u"AB"_s;
    // A hyphen does not split: the words are alpha-beta and gamma, which gives AG and not AB.
    QTest::newRow("hyphen inside a word") << u"alpha-beta gamma"_s << u"AG"_s;
    // The second word is "&" itself; symbols are not passed over in search of a letter.
    QTest::newRow("ampersand a word") << u"alpha & beta"_s << u"A&"_s;
    QTest::newRow("precomposed e acute") << u"élan"_s << u"É"_s;
    // The letter and its combining accent are two code points but one visible character, and must
    // be taken together.
    QTest::newRow("e with combining acute") << u"e\u0301lan vital"_s << u"E\u0301V"_s;
    // Upper-casing ß yields two letters, so a single word can give SS.
    QTest::newRow("sharp s") << u"ßtrasse"_s << u"SS"_s;
    // The thumb and its skin tone modifier form one visible character; taking only the first code
    // point would lose the tone.
    QTest::newRow("emoji with modifier") << u"👍🏽 ok"_s << u"👍🏽O"_s;
    QTest::newRow("empty") << QString() << u"?"_s;
    QTest::newRow("blanks only") << u" \t "_s << u"?"_s;
}

// Only the name varies between rows; the remaining user fields are fixed filler.
void TestModelRecords::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE((User{u"u1"_s, name, {}, Role::Staff, {}, false, {}}.initials()), initials);
}

QTEST_GUILESS_MAIN(TestModelRecords)
#include "tst_modelrecords.moc"
