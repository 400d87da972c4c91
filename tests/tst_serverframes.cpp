#include "wire/ServerFrame.h"
#include "wire/WireCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(ServerFrame)

// Failure output shows the frame as it would travel.
char *toString(const ServerFrame &frame)
{
    return qstrdup(WireCoding::encode(frame).constData());
}

class TestServerFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesExactText_data();
    void writesExactText();
    void reads_data();
    void reads();
    void rejectsUnreadableFrames_data();
    void rejectsUnreadableFrames();
    void findsTheTypeBehindAnyValue();
    void keepsUnknownTypeByName();
    void deliveredAndReadDiffer();
    void everyKindRoundTrips_data();
    void everyKindRoundTrips();
};

static QDateTime utc(const char *text)
{
    return *WireCoding::parseDate(QString::fromLatin1(text));
}

static const User anna{u"u-1"_s, u"Anna Bianchi"_s, u"anna@firm.it"_s, Role::Staff, std::nullopt, true, std::nullopt};
static const User bruno{u"u-2"_s, u"Bruno Rossi"_s, std::nullopt, Role::Client, u"k-1"_s, false, u"/avatars/u-2.jpg"_s};
static const ClientCompany rossi{u"k-1"_s, u"Rossi srl"_s, u"paga a 60 giorni"_s, utc("2023-01-02T03:04:05.006Z")};
static const ChatMessage plainMessage{
    u"s-5"_s, u"m-5"_s, u"c-1"_s, 5, u"u-1"_s, u"a/b"_s, utc("2024-05-01T10:20:30.123Z"),
    std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}, 0};
static const ChatMessage reply{u"s-6"_s,
                               u"m-6"_s,
                               u"c-1"_s,
                               6,
                               u"u-2"_s,
                               u"Sì, certo 👍"_s,
                               utc("2024-05-01T10:21:00.000Z"),
                               5,
                               QuotedMessage{5, u"u-1"_s, u"a/b"_s, false},
                               utc("2024-05-01T10:22:00.500Z"),
                               std::nullopt,
                               {Reaction{u"👍"_s, {u"u-1"_s}}},
                               3};
static const Conversation direct{u"c-1"_s, ConversationKind::Direct, u"k-1"_s, u"Rossi srl"_s,
                                 std::nullopt, 6, reply, {{u"u-1"_s, 6}}, {{u"u-1"_s, 6}, {u"u-2"_s, 6}}, 3};
static const Conversation group{u"g-1"_s, ConversationKind::Group, std::nullopt, u"Progetto"_s,
                                QList<QString>{u"u-1"_s, u"u-2"_s}, 0, std::nullopt, {}, {}, 0};

static const Welcome fullWelcome{u"tok"_s, anna, u"Studio Bianchi"_s, {anna, bruno}, {rossi}, {direct, group},
                                 {u"u-2"_s}};

// A welcome with every key; rows remove one key at a time.
static QJsonObject welcomeObject()
{
    return ServerFrame::welcome(fullWelcome).toJson();
}

void TestServerFrames::writesExactText_data()
{
    QTest::addColumn<ServerFrame>("frame");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("ok with only replyTo")
        << ServerFrame::ok({u"r-1"_s, std::nullopt, std::nullopt}) << R"({"replyTo":"r-1","type":"ok"})"_ba;
    QTest::newRow("ok for a new group") << ServerFrame::ok({u"r-1"_s, u"g-9"_s, std::nullopt})
                                        << R"({"conversationID":"g-9","replyTo":"r-1","type":"ok"})"_ba;
    QTest::newRow("error with only code")
        << ServerFrame::error({std::nullopt, u"bad_request"_s, std::nullopt, std::nullopt})
        << R"({"code":"bad_request","type":"error"})"_ba;
    QTest::newRow("upgrade required")
        << ServerFrame::error({std::nullopt, u"upgrade_required"_s, u"Aggiorna"_s, 120})
        << R"({"code":"upgrade_required","message":"Aggiorna","minimumBuild":120,"type":"error"})"_ba;
    QTest::newRow("presence") << ServerFrame::presence({u"u-2"_s, false})
                              << R"({"online":false,"type":"presence","userID":"u-2"})"_ba;
    QTest::newRow("conversationRemoved") << ServerFrame::conversationRemoved({u"c-1"_s})
                                         << R"({"conversationID":"c-1","type":"conversationRemoved"})"_ba;
    QTest::newRow("message")
        << ServerFrame::message({plainMessage})
        << R"({"message":{"authorID":"u-1","clientID":"m-5","conversationID":"c-1","id":"s-5","reactions":[],)"
           R"("revision":0,"sentAt":"2024-05-01T10:20:30.123Z","seq":5,"text":"a/b"},"type":"message"})"_ba;
    QTest::newRow("history")
        << ServerFrame::history({u"r-2"_s, u"c-1"_s, {}, false})
        << R"({"conversationID":"c-1","hasMore":false,"messages":[],"replyTo":"r-2","type":"history"})"_ba;
    QTest::newRow("unknown") << ServerFrame::unknown(u"futureThing"_s) << R"({"type":"futureThing"})"_ba;
}

void TestServerFrames::writesExactText()
{
    QFETCH(ServerFrame, frame);
    QFETCH(QByteArray, text);
    QCOMPARE(WireCoding::encode(frame), text);
    QCOMPARE(WireCoding::decode<ServerFrame>(text), frame);
}

void TestServerFrames::reads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ServerFrame>("frame");

    QTest::newRow("ok conversationID null") << R"({"type":"ok","replyTo":"r","conversationID":null})"_ba
                                            << ServerFrame::ok({u"r"_s, std::nullopt, std::nullopt});
    QTest::newRow("error with only code")
        << R"({"type":"error","code":"session_expired"})"_ba
        << ServerFrame::error({std::nullopt, u"session_expired"_s, std::nullopt, std::nullopt});
    QTest::newRow("extra keys ignored")
        << R"({"type":"typing","conversationID":"c","userID":"u","isTyping":true,"x":[{}]})"_ba
        << ServerFrame::typing({u"c"_s, u"u"_s, true});
    QTest::newRow("welcome with empty lists")
        << R"({"type":"welcome","token":"t","organization":"","users":[],"clients":[],"conversations":[],"online":[],)"
           R"("me":{"id":"u-1","name":"Anna","role":"staff"}})"_ba
        << ServerFrame::welcome(
               {u"t"_s, User{u"u-1"_s, u"Anna"_s, std::nullopt, Role::Staff, std::nullopt, false, std::nullopt},
                QString(), {}, {}, {}, {}});
    QTest::newRow("unknown type with payload of any shape")
        << R"({"type":"futureThing","message":5,"replyTo":null,"online":"yes"})"_ba
        << ServerFrame::unknown(u"futureThing"_s);
    QTest::newRow("known name in another case") << R"({"type":"Welcome"})"_ba << ServerFrame::unknown(u"Welcome"_s);
    QTest::newRow("type after values that look like structure")
        << R"({"conversationID":"c}]\"{[","userID":"u\\","x":[{"a":"]"},[],"\""],"isTyping":true,"type":"typing"})"_ba
        << ServerFrame::typing({u"c}]\"{["_s, u"u\\"_s, true});
    QTest::newRow("escaped type key") << R"({"\u0074ype":"presence","userID":"u","online":true})"_ba
                                      << ServerFrame::presence({u"u"_s, true});
    QTest::newRow("last of two types") << R"({"type":"ok","replyTo":"r","type":"presence","userID":"u","online":false})"_ba
                                       << ServerFrame::presence({u"u"_s, false});
    QTest::newRow("empty type") << R"({"type":""})"_ba << ServerFrame::unknown(QString());
}

void TestServerFrames::reads()
{
    QFETCH(QByteArray, text);
    QFETCH(ServerFrame, frame);
    QCOMPARE(WireCoding::decode<ServerFrame>(text), frame);
}

void TestServerFrames::rejectsUnreadableFrames_data()
{
    QTest::addColumn<QByteArray>("text");

    const auto compact = [](const QJsonObject &json) { return QJsonDocument(json).toJson(QJsonDocument::Compact); };
    const QJsonObject welcome = welcomeObject();
    for (const QString &key : welcome.keys()) {
        if (key == "type"_L1)
            continue;
        QJsonObject lacking = welcome;
        lacking.remove(key);
        QTest::addRow("welcome without %s", qPrintable(key)) << compact(lacking);
    }
    QJsonObject onlineFlag = welcome;
    onlineFlag.insert("online"_L1, true);
    QTest::newRow("welcome online as boolean") << compact(onlineFlag);
    QJsonObject wrongRole = welcome;
    wrongRole.insert("me"_L1, QJsonObject{{"id"_L1, "u"_L1}, {"name"_L1, "n"_L1}, {"role"_L1, "Staff"_L1}});
    QTest::newRow("welcome user with unknown role") << compact(wrongRole);

    QTest::newRow("presence online as list") << R"({"type":"presence","userID":"u","online":["u"]})"_ba;
    QTest::newRow("history without hasMore")
        << R"({"type":"history","replyTo":"r","conversationID":"c","messages":[]})"_ba;
    QTest::newRow("changes without revision")
        << R"({"type":"changes","replyTo":"r","conversationID":"c","messages":[],"hasMore":false})"_ba;
    QTest::newRow("error without code") << R"({"type":"error","replyTo":"r","message":"m"})"_ba;
    QTest::newRow("error minimumBuild as string")
        << R"({"type":"error","code":"upgrade_required","minimumBuild":"120"})"_ba;
    QTest::newRow("read seq not whole") << R"({"type":"read","conversationID":"c","userID":"u","seq":5.5})"_ba;
    QTest::newRow("ack message without sentAt")
        << R"({"type":"ack","replyTo":"m",)"
           R"("message":{"id":"s","clientID":"m","conversationID":"c","seq":1,"authorID":"u"}})"_ba;
    QTest::newRow("message with unreadable date")
        << R"({"type":"message","message":{"id":"s","clientID":"m","conversationID":"c","seq":1,"authorID":"u",)"
           R"("sentAt":"2024-05-01 10:20:30"}})"_ba;
    QTest::newRow("receipts entries as object")
        << R"({"type":"receipts","replyTo":"r","conversationID":"c","seq":1,"entries":{}})"_ba;
    QTest::newRow("without type") << R"({"replyTo":"r"})"_ba;
    QTest::newRow("unknown type, broken list") << R"({"type":"futureThing","x":[1,]})"_ba;
    QTest::newRow("unknown type, broken number") << R"({"x":1e,"type":"futureThing"})"_ba;
    QTest::newRow("unknown type, broken text") << "{\"x\":\"\xc0\x80\",\"type\":\"futureThing\"}"_ba;
    QTest::newRow("type, then no end") << R"({"x":{"y":"z"},"type":"ok","replyTo":"r")"_ba;
    QTest::newRow("type null") << R"({"type":null,"replyTo":"r"})"_ba;
    QTest::newRow("type not a text") << R"({"type":["ok"],"replyTo":"r"})"_ba;
    QTest::newRow("not an object") << R"("ok")"_ba;
    QTest::newRow("truncated") << R"({"type":"ok","replyTo":"r")"_ba;
    QTest::newRow("empty") << QByteArray();
}

void TestServerFrames::rejectsUnreadableFrames()
{
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(DecodingError, WireCoding::decode<ServerFrame>(text));
}

// The type stands after a value whose strings hold quotes, backslashes and brackets at
// every offset of the text, so every way they can fall across its 64-byte blocks.
void TestServerFrames::findsTheTypeBehindAnyValue()
{
    for (int padding = 0; padding < 140; ++padding) {
        for (const int backslashes : {0, 1, 2, 3, 31, 32, 33, 63, 64, 65}) {
            const QString text = QString(padding, u'a') + QString(backslashes, u'\\') + u"\"}]{[\\"_s;
            const QJsonObject value{{u"s"_s, text}, {u"t"_s, QJsonArray{text, QJsonObject{{text, text}}}}};
            QJsonObject frame{{u"type"_s, u"presence"_s}, {u"userID"_s, u"u"_s}, {u"online"_s, true}};
            // Sorted keys put "a" first and "zz" last: the type stands between them.
            frame.insert(u"a"_s, value);
            frame.insert(u"zz"_s, QJsonArray{value, text});
            const QByteArray bytes = WireCoding::encodeObject(frame);
            QCOMPARE(WireCoding::decode<ServerFrame>(bytes), ServerFrame::presence({u"u"_s, true}));
        }
    }
}

void TestServerFrames::keepsUnknownTypeByName()
{
    const ServerFrame frame = WireCoding::decode<ServerFrame>(R"({"type":"poll","question":"?","replyTo":"r"})");
    QCOMPARE(frame.kind, ServerFrame::Kind::Unknown);
    QCOMPARE(frame.type(), u"poll"_s);
    QCOMPARE(WireCoding::encode(frame), R"({"type":"poll"})"_ba);
}

void TestServerFrames::deliveredAndReadDiffer()
{
    const ServerFrame delivered =
        WireCoding::decode<ServerFrame>(R"({"type":"delivered","conversationID":"c","userID":"u","seq":3})");
    const ServerFrame read =
        WireCoding::decode<ServerFrame>(R"({"type":"read","conversationID":"c","userID":"u","seq":3})");
    QCOMPARE(delivered.kind, ServerFrame::Kind::Delivered);
    QCOMPARE(read.kind, ServerFrame::Kind::Read);
    QCOMPARE(delivered.get<ReadEvent>(), read.get<ReadEvent>());
    QVERIFY(delivered != read);
}

void TestServerFrames::everyKindRoundTrips_data()
{
    QTest::addColumn<ServerFrame>("frame");
    QTest::addColumn<QString>("type");

    const auto row = [](const ServerFrame &frame, const char *type) {
        QTest::newRow(type) << frame << QString::fromLatin1(type);
    };
    const Invite invite{u"ABCD-EFGH"_s, u"k-1"_s, u"Carla"_s, u"carla@rossi.it"_s, utc("2024-06-01T00:00:00.000Z")};
    const QList<ReceiptEntry> entries{{u"u-2"_s, utc("2024-05-01T10:21:00.000Z"), utc("2024-05-01T11:00:00.999Z")},
                                      {u"u-3"_s, utc("2024-05-01T10:21:00.000Z"), std::nullopt},
                                      {u"u-4"_s, std::nullopt, std::nullopt}};

    row(ServerFrame::welcome(fullWelcome), "welcome");
    row(ServerFrame::ack({u"m-6"_s, reply}), "ack");
    row(ServerFrame::message({plainMessage}), "message");
    row(ServerFrame::messageUpdated({reply}), "messageUpdated");
    row(ServerFrame::history({u"r-1"_s, u"c-1"_s, {plainMessage, reply}, true}), "history");
    row(ServerFrame::changes({u"r-2"_s, u"c-1"_s, {reply}, false, 3}), "changes");
    row(ServerFrame::delivered({u"c-1"_s, u"u-2"_s, 6}), "delivered");
    row(ServerFrame::read({u"c-1"_s, u"u-2"_s, 5}), "read");
    row(ServerFrame::typing({u"c-1"_s, u"u-2"_s, true}), "typing");
    row(ServerFrame::presence({u"u-2"_s, true}), "presence");
    row(ServerFrame::conversation({group}), "conversation");
    row(ServerFrame::conversationRemoved({u"g-1"_s}), "conversationRemoved");
    row(ServerFrame::receipts({u"r-3"_s, u"c-1"_s, 6, entries}), "receipts");
    row(ServerFrame::client({rossi}), "client");
    row(ServerFrame::user({bruno}), "user");
    row(ServerFrame::invite({u"r-4"_s, invite}), "invite");
    row(ServerFrame::ok({u"r-5"_s, u"g-2"_s, reply}), "ok");
    row(ServerFrame::error({u"r-6"_s, u"message_too_long"_s, u"Troppo lungo"_s, std::nullopt}), "error");
    row(ServerFrame::unknown(u"binario"_s), "binario");
}

void TestServerFrames::everyKindRoundTrips()
{
    QFETCH(ServerFrame, frame);
    QFETCH(QString, type);

    QCOMPARE(frame.type(), type);
    QCOMPARE(frame.toJson().value("type"_L1).toString(), type);
    const QByteArray text = WireCoding::encode(frame);
    QCOMPARE(WireCoding::decode<ServerFrame>(text), frame);
    // The form Qt's own writer gives the same content.
    QCOMPARE(QJsonDocument::fromJson(text).toJson(QJsonDocument::Compact), text);
}

QTEST_GUILESS_MAIN(TestServerFrames)
#include "tst_serverframes.moc"
