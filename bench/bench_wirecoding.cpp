// Decoding and encoding speed of server frames, next to a bare QJsonDocument parse and
// a QJsonDocument::toJson of the same bytes. Goals: decoding a welcome into records costs
// at most half the bare parse, the stream of message frames at most the bare parse, and
// encoding is at least three times as fast as toJson.

#include "SampleTexts.h"
#include "Timing.h"

#include "wire/ServerFrame.h"
#include "wire/WireCoding.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QUuid>

#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace SampleTexts;
using namespace Timing;

namespace {

// An odd count, so the median is the time of one real pass and not the mean of two.
constexpr int repetitions = 9;
// Also the modulus that spreads the message frames over conversations: 100000 frames give each
// conversation 100 messages. The title passed in main() spells out 1000, so the two change
// together.
constexpr int conversationCount = 1000;
constexpr int messageFrameCount = 100000;
// One welcome is a few milliseconds of work: each pass reads it this many times.
constexpr int welcomeRounds = 20;

// Pads the number with zeros to eight digits, so identifier("conv", 42) gives "conv-00000042" and
// the identifiers of one prefix have equal length up to 99999999.
QString identifier(const char *prefix, int number)
{
    return u"%1-%2"_s.arg(QLatin1StringView(prefix)).arg(number, 8, 10, QChar(u'0'));
}

// Builds one message whose optional parts depend only on seq: every 5th is a reply, every 7th has
// a reaction, every 11th is edited. Seq 35 is a reply with a reaction, and 385 is the first to
// have all three.
ChatMessage message(int conversation, qint64 seq)
{
    // The version 5 UUID is computed from seq, so the same seq gives the same value in every run.
    // The times are multiplied as qint64: seq 100000 gives 6100000000, more than an int holds.
    ChatMessage message{identifier("msg", int(seq) * 7 + conversation),
                        QUuid::createUuidV5(QUuid(), QString::number(seq)).toString(QUuid::WithoutBraces),
                        identifier("conv", conversation),
                        seq,
                        identifier("user", randomness().bounded(200)),
                        sentence(20 + randomness().bounded(200)),
                        moment(seq * 61000),
                        std::nullopt,
                        std::nullopt,
                        std::nullopt,
                        std::nullopt,
                        {},
                        0};
    // The quoted seq is the one just before. The smallest seq that gets here is 5, so the quote
    // never points below 4.
    if (seq % 5 == 0) {
        message.replyToSeq = seq - 1;
        message.reply = QuotedMessage{seq - 1, identifier("user", 3), sentence(60), false};
    }
    if (seq % 7 == 0) {
        message.reactions = {Reaction{u"👍"_s, {identifier("user", 1), identifier("user", 2)}}};
        message.revision = 1;
    }
    if (seq % 11 == 0)
        message.editedAt = moment(seq * 61000 + 5000);
    return message;
}

// Fills a welcome with 200 users, 150 clients and 1000 conversations and returns its encoded form,
// so the decoder is measured on bytes that this program's own encoder wrote.
QByteArray welcomeBytes()
{
    Welcome welcome;
    // 48 bytes are a multiple of three, so the Base64 form is 64 characters with no padding.
    welcome.token = QByteArray(48, 'k').toBase64();
    welcome.organization = u"Studio Bianchi & Associati"_s;
    // The first 20 users are staff, the other 180 belong to clients. The modulo wraps users 150 to
    // 199 round to clients 0 to 49, so every client has at least one user and clients 20 to 49
    // have two.
    for (int i = 0; i < 200; ++i) {
        const bool staff = i < 20;
        welcome.users.append(User{identifier("user", i), sentence(14), u"persona%1@example.it"_s.arg(i),
                                  staff ? Role::Staff : Role::Client,
                                  staff ? std::nullopt : std::optional(identifier("client", i % 150)), i == 0,
                                  i % 3 == 0 ? std::optional(u"/avatars/%1.jpg"_s.arg(i)) : std::nullopt});
    }
    welcome.me = welcome.users.first();
    // The LL suffix makes the product 64-bit: the last client gets -12873600000, which an int
    // could not hold.
    for (int i = 0; i < 150; ++i)
        welcome.clients.append(ClientCompany{identifier("client", i), sentence(16),
                                             i % 4 == 0 ? std::optional(sentence(80)) : std::nullopt,
                                             moment(-i * 86400000LL)});
    for (int i = 0; i < conversationCount; ++i) {
        const bool isGroup = i % 10 == 0;
        // Between 1 and 5000. The same number goes to message() below, so the conversation's last
        // seq and its last message agree.
        const qint64 lastSeq = 1 + randomness().bounded(5000);
        Conversation conversation{identifier("conv", i),
                                  isGroup ? ConversationKind::Group : ConversationKind::Direct,
                                  isGroup ? std::nullopt : std::optional(identifier("client", i % 150)),
                                  sentence(18),
                                  std::nullopt,
                                  lastSeq,
                                  message(i, lastSeq),
                                  {},
                                  {},
                                  lastSeq / 3};
        if (isGroup)
            conversation.memberIDs = QList<QString>{identifier("user", 0), identifier("user", 1),
                                                    identifier("user", 7)};
        // The read marks trail by one message per member while everything is delivered: with
        // lastSeq 900 the four have read up to 900, 899, 898 and 897.
        for (int member = 0; member < 4; ++member) {
            conversation.reads.insert(identifier("user", member), lastSeq - member);
            conversation.delivered.insert(identifier("user", member), lastSeq);
        }
        welcome.conversations.append(conversation);
    }
    for (int i = 0; i < 200; i += 3)
        welcome.online.append(identifier("user", i));
    return WireCoding::encode(ServerFrame::welcome(std::move(welcome)));
}

// Encodes one message per frame, with seq running from 1 to 100000 while the conversation changes
// at each frame.
std::vector<QByteArray> messageFrames()
{
    std::vector<QByteArray> frames;
    frames.reserve(messageFrameCount);
    for (int i = 0; i < messageFrameCount; ++i)
        frames.push_back(WireCoding::encode(ServerFrame::message({message(i % conversationCount, 1 + i)})));
    return frames;
}

// Keeps the optimiser from dropping work whose result is unused.
volatile qsizetype sink = 0;

void report(const char *what, double seconds, qsizetype bytes, qsizetype frames)
{
    std::printf("  %-8s %9.1f MB/s %12.0f frames/s  (%.2f ms per pass)\n", what, double(bytes) / seconds / 1e6,
                double(frames) / seconds, seconds * 1e3);
}

// Times four operations on the same inputs and prints their rates, then the two ratios the goals
// refer to. A missed goal shows only in the printed text: the exit code stays 0.
void measure(const char *title, const std::vector<QByteArray> &inputs, double decodeGoal)
{
    qsizetype bytes = 0;
    for (const QByteArray &input : inputs)
        bytes += input.size();
    std::vector<ServerFrame> decoded;
    std::vector<QJsonDocument> documents;
    decoded.reserve(inputs.size());
    documents.reserve(inputs.size());
    // Done before the clock starts, so that the encode and toJson passes time the writing alone.
    for (const QByteArray &input : inputs) {
        decoded.push_back(WireCoding::decode<ServerFrame>(input));
        documents.push_back(QJsonDocument::fromJson(input));
    }

    // The passes take turns, so that a busy machine slows them alike.
    std::vector<double> bareMilliseconds, decodeMilliseconds, encodeMilliseconds, toJsonMilliseconds;
    for (int i = 0; i < repetitions; ++i) {
        bareMilliseconds.push_back(millisecondsOf([&] {
            for (const QByteArray &input : inputs)
                sink = sink + QJsonDocument::fromJson(input).object().size();
        }));
        // Reading the kind uses the result. Each decoded frame is also destroyed inside the timed
        // loop, as the bare parse destroys its document.
        decodeMilliseconds.push_back(millisecondsOf([&] {
            for (const QByteArray &input : inputs)
                sink = sink + qsizetype(WireCoding::decode<ServerFrame>(input).kind);
        }));
        encodeMilliseconds.push_back(millisecondsOf([&] {
            for (const ServerFrame &frame : decoded)
                sink = sink + WireCoding::encode(frame).size();
        }));
        toJsonMilliseconds.push_back(millisecondsOf([&] {
            for (const QJsonDocument &document : documents)
                sink = sink + document.toJson(QJsonDocument::Compact).size();
        }));
    }
    // The median keeps a single disturbed pass from moving the figure. The division turns
    // milliseconds into the seconds report() expects.
    const double bare = median(bareMilliseconds) / 1000;
    const double decode = median(decodeMilliseconds) / 1000;
    const double encode = median(encodeMilliseconds) / 1000;
    const double toJson = median(toJsonMilliseconds) / 1000;

    std::printf("%s: %zu frames, %.2f MB\n", title, inputs.size(), double(bytes) / 1e6);
    report("bare", bare, bytes, qsizetype(inputs.size()));
    report("decode", decode, bytes, qsizetype(inputs.size()));
    report("encode", encode, bytes, qsizetype(inputs.size()));
    report("toJson", toJson, bytes, qsizetype(inputs.size()));
    // The two ratios run in opposite directions: here smaller is better, so 4 ms against a bare
    // parse of 10 ms prints 0.40, while in the next line larger is better.
    std::printf("  decode / bare parse: %.2f (goal <= %.2f)\n", decode / bare, decodeGoal);
    std::printf("  toJson / encode: %.2f (goal >= 3)\n\n", toJson / encode);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The welcome is encoded once. The vector holds 20 QByteArray copies that share one buffer,
    // and its size still counts 20 times in the bytes and frames reported.
    measure("welcome of 1000 conversations", std::vector<QByteArray>(welcomeRounds, welcomeBytes()), 0.5);
    measure("message frames", messageFrames(), 1.0);
    return 0;
}
