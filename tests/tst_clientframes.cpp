/*
 * Checks the JSON form of client frames in both directions. Frames are built by the ClientFrame
 * factories, written by WireCoding::encode and read back by WireCoding::decode, which throws
 * DecodingError for text it can't accept. One table fixes the exact bytes, one covers looser input
 * that must still be read, one lists input that must be refused, and the last takes a frame of
 * each listed type there and back. The tables share one constant client description and no
 * changing state.
 */
#include "wire/ClientFrame.h"
#include "wire/WireCoding.h"
#include "wire/WireProtocol.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Test tables carry their values through QMetaType, so the types used as columns are declared to
// it.
Q_DECLARE_METATYPE(ClientFrame)
Q_DECLARE_METATYPE(std::optional<QString>)

// Failure output shows the frame as it would travel.
char *toString(const ClientFrame &frame)
{
    // Qt Test releases the returned text with delete[], so it must be a qstrdup copy. The array
    // from encode is a temporary, and a pointer into it would be dangling after the return.
    return qstrdup(WireCoding::encode(frame).constData());
}

// Slots ending in _data supply the rows for the slot of the same name. The two without a table
// check details that a plain comparison of frames would not show.
class TestClientFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesExactText_data();
    void writesExactText();
    void readsAbsentAndPresentAlike_data();
    void readsAbsentAndPresentAlike();
    void rejectsUnreadableFrames_data();
    void rejectsUnreadableFrames();
    void namesUnknownType();
    void deliveredAndReadDiffer();
    void everyKindRoundTrips_data();
    void everyKindRoundTrips();
};

// The expected texts spell these values out, including protocol 3, so a change to
// WireProtocol::version or to a field here also means changing those texts.
static const ClientInfo client{WireProtocol::version, u"1.2.0"_s, 42, u"Portatile di Anna"_s};

// The text is compact with its keys in alphabetical order, "type" included. An optional without a
// value leaves its key out, while an empty string or list that is present is written.
void TestClientFrames::writesExactText_data()
{
    QTest::addColumn<ClientFrame>("frame");
    QTest::addColumn<QByteArray>("text");

    // The slash has to stay as it is, not escaped as \/.
    QTest::newRow("send without quote")
        << ClientFrame::send({u"m-1"_s, u"c-1"_s, u"a/b"_s, std::nullopt})
        << R"({"conversationID":"c-1","id":"m-1","text":"a/b","type":"send"})"_ba;
    QTest::newRow("send with quote")
        << ClientFrame::send({u"m-1"_s, u"c-1"_s, u"sì"_s, 7})
        << R"({"conversationID":"c-1","id":"m-1","replyToSeq":7,"text":"sì","type":"send"})"_ba;
    // With both optional positions absent only the limit remains. The next row sets the fourth
    // field to 51, which is written as "before".
    QTest::newRow("history newest") << ClientFrame::history({u"r-1"_s, u"c-1"_s, std::nullopt, std::nullopt, 100})
                                    << R"({"conversationID":"c-1","id":"r-1","limit":100,"type":"history"})"_ba;
    QTest::newRow("history before")
        << ClientFrame::history({u"r-1"_s, u"c-1"_s, std::nullopt, 51, 100})
        << R"({"before":51,"conversationID":"c-1","id":"r-1","limit":100,"type":"history"})"_ba;
    QTest::newRow("logout") << ClientFrame::logout() << R"({"type":"logout"})"_ba;
    // Withdrawing a reaction is expressed by leaving out "emoji", not by writing null or an empty
    // text.
    QTest::newRow("react withdraw") << ClientFrame::react({u"r-2"_s, u"c-1"_s, 3, std::nullopt})
                                    << R"({"conversationID":"c-1","id":"r-2","seq":3,"type":"react"})"_ba;
    // The spaces around the password must survive, so no trimming is allowed. Keys inside the
    // nested client object are sorted as well.
    QTest::newRow("login") << ClientFrame::login({u"anna@example.it"_s, u" pw "_s, client})
                           << R"({"client":{"build":42,"device":"Portatile di Anna","protocol":3,)"
                                        R"("version":"1.2.0"},"email":"anna@example.it","password":" pw ",)"
                                        R"("type":"login"})"_ba;
    // The two empty-looking fields differ: the company is an absent optional and gets no key,
    // while the website is a plain string and is written as "".
    QTest::newRow("signup without company")
        << ClientFrame::signup({u"Anna"_s, u"a@b.it"_s, std::nullopt, u"pw"_s, u"Salve"_s, QString(), client})
        << R"({"client":{"build":42,"device":"Portatile di Anna","protocol":3,"version":"1.2.0"},)"
           R"("email":"a@b.it","name":"Anna","password":"pw","text":"Salve","type":"signup","website":""})"_ba;
    QTest::newRow("updateGroup rename only")
        << ClientFrame::updateGroup({u"r-3"_s, u"g-1"_s, u"Nuovo"_s, std::nullopt, std::nullopt})
        << R"({"conversationID":"g-1","id":"r-3","name":"Nuovo","type":"updateGroup"})"_ba;
    // memberIDs is not optional, so an empty list still appears as []. In updateGroup above, the
    // absent lists have no key at all.
    QTest::newRow("createGroup without members")
        << ClientFrame::createGroup({u"r-4"_s, u"Team"_s, {}})
        << R"({"id":"r-4","memberIDs":[],"name":"Team","type":"createGroup"})"_ba;
    // An optional holding a null QString counts as present and is written as "". The name, which
    // holds no value, is left out.
    QTest::newRow("updateClient empty notes")
        << ClientFrame::updateClient({u"r-5"_s, u"k-1"_s, std::nullopt, QString()})
        << R"({"clientID":"k-1","id":"r-5","notes":"","type":"updateClient"})"_ba;
    QTest::newRow("typing") << ClientFrame::typing({u"c-1"_s, false})
                            << R"({"conversationID":"c-1","isTyping":false,"type":"typing"})"_ba;
}

// Each row is used both ways, so the text is also proved to decode to the same frame.
void TestClientFrames::writesExactText()
{
    QFETCH(ClientFrame, frame);
    QFETCH(QByteArray, text);
    QCOMPARE(WireCoding::encode(frame), text);
    QCOMPARE(WireCoding::decode<ClientFrame>(text), frame);
}

// These texts are only decoded, since encoding the frame would not give them back: key order,
// nulls and extra keys differ from what encode writes.
void TestClientFrames::readsAbsentAndPresentAlike_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ClientFrame>("frame");

    // For an optional field, null means the same as a missing key.
    QTest::newRow("react emoji null") << R"({"type":"react","id":"r","conversationID":"c","seq":1,"emoji":null})"_ba
                                      << ClientFrame::react({u"r"_s, u"c"_s, 1, std::nullopt});
    // An empty company name is a value and must not be turned into an absent one. It equals the
    // expected QString() because Qt compares null and empty strings as equal.
    QTest::newRow("signup empty company is present")
        << R"({"type":"signup","name":"A","email":"e","companyName":"","password":"p","text":"t","website":"",)"
           R"("client":{"protocol":3,"version":"1.2.0","build":42,"device":"Portatile di Anna"}})"_ba
        << ClientFrame::signup({u"A"_s, u"e"_s, QString(), u"p"_s, u"t"_s, QString(), client});
    // Both rules in one frame: the empty "add" is present and the null "remove" is absent.
    QTest::newRow("updateGroup empty add is present")
        << R"({"type":"updateGroup","id":"r","conversationID":"g","add":[],"remove":null})"_ba
        << ClientFrame::updateGroup({u"r"_s, u"g"_s, std::nullopt, QList<QString>(), std::nullopt});
    QTest::newRow("extra keys ignored")
        << R"({"type":"read","conversationID":"c","seq":9,"id":"x","extra":{"deep":[1,2]}})"_ba
        << ClientFrame::read({u"c"_s, 9});
    // The id is a number here, which other frames would refuse. Logout reads nothing besides the
    // type, so it doesn't matter.
    QTest::newRow("logout ignores other keys") << R"({"type":"logout","id":5})"_ba << ClientFrame::logout();
    // 5.0 has no fraction and is read as 5. The rejected rows include 5.5 as the counterpart.
    QTest::newRow("whole-valued float as integer") << R"({"type":"delivered","conversationID":"c","seq":5.0})"_ba
                                                   << ClientFrame::delivered({u"c"_s, 5});
}

void TestClientFrames::readsAbsentAndPresentAlike()
{
    QFETCH(QByteArray, text);
    QFETCH(ClientFrame, frame);
    QCOMPARE(WireCoding::decode<ClientFrame>(text), frame);
}

// Each row breaks one thing in a frame that would otherwise be readable, so that the refusal can
// be put down to that one thing. Keep to this when adding rows.
void TestClientFrames::rejectsUnreadableFrames_data()
{
    QTest::addColumn<QByteArray>("text");

    const char *login = R"({"type":"login","email":"e","password":"p","client":%1})";
    // Puts a client object into a login that is otherwise valid. The literal is copied into a new
    // QByteArray first, because replace changes the array it is called on.
    const auto loginWith = [login](const char *clientObject) {
        return QByteArray(login).replace("%1", clientObject);
    };

    QTest::newRow("history without limit") << R"({"type":"history","id":"r","conversationID":"c"})"_ba;
    QTest::newRow("send without id") << R"({"type":"send","conversationID":"c","text":"t"})"_ba;
    // Null stands for absence only in optional fields; a required one is refused just as if the
    // key were missing.
    QTest::newRow("send id null") << R"({"type":"send","id":null,"conversationID":"c","text":"t"})"_ba;
    QTest::newRow("seq as string") << R"({"type":"edit","id":"r","conversationID":"c","seq":"5","text":"t"})"_ba;
    QTest::newRow("seq not whole") << R"({"type":"delete","id":"r","conversationID":"c","seq":5.5})"_ba;
    // 1e19 is a whole number but lies above the largest signed 64-bit value, about 9.22e18, so it
    // must be refused and not wrapped or clamped.
    QTest::newRow("seq beyond 64 bits") << R"({"type":"read","conversationID":"c","seq":1e19})"_ba;
    // Numbers are not converted to booleans, just as "5" above is not converted to a number.
    QTest::newRow("boolean as number") << R"({"type":"typing","conversationID":"c","isTyping":1})"_ba;
    QTest::newRow("members as object") << R"({"type":"createGroup","id":"r","name":"n","memberIDs":{}})"_ba;
    QTest::newRow("members missing") << R"({"type":"createGroup","id":"r","name":"n"})"_ba;
    QTest::newRow("member not a text") << R"({"type":"updateGroup","id":"r","conversationID":"g","add":[1]})"_ba;
    // A wrong type in an optional field is an error. It may not be treated quietly as absent.
    QTest::newRow("optional of wrong type") << R"({"type":"react","id":"r","conversationID":"c","seq":1,"emoji":1})"_ba;
    QTest::newRow("signup without website")
        << R"({"type":"signup","name":"A","email":"e","password":"p","text":"t",)"
                     R"("client":{"protocol":3,"version":"v","build":1,"device":"d"}})"_ba;
    // The C++ side may use other names, but the key in the text has to be exactly "protocol".
    QTest::newRow("client protocolVersion instead of protocol")
        << loginWith(R"({"protocolVersion":3,"version":"v","build":1,"device":"d"})");
    QTest::newRow("client without version") << loginWith(R"({"protocol":3,"build":1,"device":"d"})");
    QTest::newRow("client without build") << loginWith(R"({"protocol":3,"version":"v","device":"d"})");
    QTest::newRow("client without device") << loginWith(R"({"protocol":3,"version":"v","build":1})");
    QTest::newRow("client build as string") << loginWith(R"({"protocol":3,"version":"v","build":"1","device":"d"})");
    QTest::newRow("client not an object") << loginWith(R"("d")");
    QTest::newRow("without type") << R"({"conversationID":"c","seq":1})"_ba;
    QTest::newRow("type null") << R"({"type":null})"_ba;
    QTest::newRow("type not a text") << R"({"type":5})"_ba;
    // Type names are matched with their case, so "Logout" is unknown although "logout" is valid.
    QTest::newRow("type differs in case") << R"({"type":"Logout"})"_ba;
    QTest::newRow("not an object") << R"(["logout"])"_ba;
}

void TestClientFrames::rejectsUnreadableFrames()
{
    QFETCH(QByteArray, text);
    // Passes only for DecodingError or a type derived from it; any other exception, or a normal
    // return, fails the row.
    QVERIFY_THROWS_EXCEPTION(DecodingError, WireCoding::decode<ClientFrame>(text));
}

void TestClientFrames::namesUnknownType()
{
    // Caught by hand because the message is checked too, and it must name the type that was not
    // recognised. QFAIL covers the case where decode returns normally.
    try {
        WireCoding::decode<ClientFrame>(R"({"type":"x","id":"r"})");
        QFAIL("an unknown type was read");
    } catch (const DecodingError &error) {
        QCOMPARE(error.description(), u"Tipo sconosciuto: x"_s);
    }
}

// Both kinds carry the same ReadRequest, so comparing the payload alone would make them equal.
// Equality has to include the kind, and in the text only "type" keeps them apart.
void TestClientFrames::deliveredAndReadDiffer()
{
    const ReadRequest position{u"c-1"_s, 12};
    const ClientFrame delivered = ClientFrame::delivered(position);
    const ClientFrame read = ClientFrame::read(position);

    QCOMPARE(delivered.get<ReadRequest>(), read.get<ReadRequest>());
    QVERIFY(delivered != read);
    const QByteArray deliveredText = WireCoding::encode(delivered);
    QCOMPARE(deliveredText, R"({"conversationID":"c-1","seq":12,"type":"delivered"})"_ba);
    QCOMPARE(WireCoding::decode<ClientFrame>(deliveredText).kind, ClientFrame::Kind::Delivered);
    QCOMPARE(WireCoding::decode<ClientFrame>(WireCoding::encode(read)).kind, ClientFrame::Kind::Read);
}

// A new kind of frame needs a row here, since nothing in this table finds missing kinds by itself.
// Frames that carry no id of their own expect no request ID.
void TestClientFrames::everyKindRoundTrips_data()
{
    QTest::addColumn<ClientFrame>("frame");
    QTest::addColumn<QString>("type");
    QTest::addColumn<std::optional<QString>>("requestID");

    // The type also serves as the row name, so a failure shows directly which frame it concerns.
    const auto row = [](const ClientFrame &frame, const char *type, std::optional<QString> requestID) {
        QTest::newRow(type) << frame << QString::fromLatin1(type) << requestID;
    };
    const QList<QString> members{u"u-1"_s, u"u-2"_s};

    row(ClientFrame::login({u"anna@example.it"_s, u"segreta"_s, client}), "login", std::nullopt);
    row(ClientFrame::resume({u"tok"_s, client}), "resume", std::nullopt);
    row(ClientFrame::redeem({u"ABCD-EFGH"_s, u"Bruno"_s, u"pw"_s, client}), "redeem", std::nullopt);
    row(ClientFrame::signup({u"Anna"_s, u"a@b.it"_s, u"Rossi srl"_s, u"pw"_s, u"Buongiorno"_s, QString(), client}),
        "signup", std::nullopt);
    // For a sent message, the message's own id doubles as the request ID. The emoji lies outside
    // the 16-bit range and takes four bytes in UTF-8, which tests the writer beyond accented
    // letters.
    row(ClientFrame::send({u"m-1"_s, u"c-1"_s, u"ciao 👋"_s, 4}), "send", u"m-1"_s);
    row(ClientFrame::history({u"r-1"_s, u"c-1"_s, 10, std::nullopt, 100}), "history", u"r-1"_s);
    row(ClientFrame::edit({u"r-2"_s, u"c-1"_s, 3, u"nuovo testo"_s}), "edit", u"r-2"_s);
    // The factory is called deleteMessage because delete is a C++ keyword; the text still says
    // "delete".
    row(ClientFrame::deleteMessage({u"r-3"_s, u"c-1"_s, 3}), "delete", u"r-3"_s);
    row(ClientFrame::react({u"r-4"_s, u"c-1"_s, 3, u"👍"_s}), "react", u"r-4"_s);
    row(ClientFrame::changes({u"r-5"_s, u"c-1"_s, 17}), "changes", u"r-5"_s);
    row(ClientFrame::delivered({u"c-1"_s, 9}), "delivered", std::nullopt);
    row(ClientFrame::read({u"c-1"_s, 8}), "read", std::nullopt);
    row(ClientFrame::typing({u"c-1"_s, true}), "typing", std::nullopt);
    row(ClientFrame::receipts({u"r-6"_s, u"c-1"_s, 2}), "receipts", u"r-6"_s);
    row(ClientFrame::setAvatar({u"r-7"_s, u"/9j/4AAQSkZJRg=="_s}), "setAvatar", u"r-7"_s);
    row(ClientFrame::createInvite({u"r-8"_s, std::nullopt, u"Verdi spa"_s, u"Carla"_s, u"c@v.it"_s}), "createInvite",
        u"r-8"_s);
    row(ClientFrame::updateClient({u"r-9"_s, u"k-1"_s, u"Verdi"_s, u"paga a 60 giorni"_s}), "updateClient", u"r-9"_s);
    row(ClientFrame::createGroup({u"r-10"_s, u"Progetto"_s, members}), "createGroup", u"r-10"_s);
    // Sets all the optional parts at once, the opposite of the rename-only row in the exact-text
    // table.
    row(ClientFrame::updateGroup({u"r-11"_s, u"g-1"_s, u"Progetto 2"_s, members, QList<QString>{u"u-3"_s}}),
        "updateGroup", u"r-11"_s);
    row(ClientFrame::logout(), "logout", std::nullopt);
}

// Checks the type twice, from the frame and from its JSON object, so that the two can't drift
// apart. The encoded text must then decode to an equal frame.
void TestClientFrames::everyKindRoundTrips()
{
    QFETCH(ClientFrame, frame);
    QFETCH(QString, type);
    QFETCH(std::optional<QString>, requestID);

    QCOMPARE(frame.type(), type);
    QCOMPARE(frame.requestID(), requestID);
    QCOMPARE(frame.toJson().value("type"_L1).toString(), type);
    const QByteArray text = WireCoding::encode(frame);
    QCOMPARE(WireCoding::decode<ClientFrame>(text), frame);
    // The form Qt's own writer gives the same content.
    QCOMPARE(QJsonDocument::fromJson(text).toJson(QJsonDocument::Compact), text);
}

// No GUI application is needed for these tests. The moc output follows because the test class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestClientFrames)
#include "tst_clientframes.moc"
