/*
 * Drives the server's messaging rules through client frames and checks the direct answer, what the
 * other connections receive, and what is stored. A case signs in one or more people on a
 * LocalServerFixture, sends frames with exchange, and reads the other connections' queues with
 * drain. Those queues keep filling until they are read, so several cases empty them before the
 * step they want to observe. Time is the fixture's clock, moved by hand, which makes limits exact
 * to the millisecond. The paging cases start from an unseeded server and fill it with numbered
 * messages of their own.
 */
#include "LocalServerFixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace DemoPeople;
using Kind = ServerFrame::Kind;

// Slots ending in _data supply the rows for the case of the same name, and every row gets a
// fixture of its own.
class TestLocalServerMessaging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendFansOutAndRepeatsAreAcknowledgedOnce();
    void sendRefusals_data();
    void sendRefusals();
    void replyQuotesFollowTheQuotedMessage();
    void historyPages_data();
    void historyPages();
    void editWindow_data();
    void editWindow();
    void editAndDeleteRefusals();
    void deleteClearsAndUpdatesLastMessage();
    void reactionsSetAndClear();
    void emojiRule_data();
    void emojiRule();
    void changesPageByRevision();
    void readAndDeliveredEchoes();
    void typingSparesTheTypist();
    void receiptsOfOneMessage();
};

namespace {

// The server takes a repeated identifier from the same author as the same message, so messages
// meant to be different need different ones. The counter is static and gives req-1, req-2 and so
// on for the whole run.
QString makeRequestID()
{
    static int counter = 0;
    return u"req-%1"_s.arg(++counter);
}

// The default identifier is made anew at each call that leaves it out. Passing one is how a case
// repeats a message or recognises its answer.
SendRequest sendIn(const QString &conversationID, const QString &text, const QString &id = makeRequestID(),
                   std::optional<qint64> replyToSeq = std::nullopt)
{
    return SendRequest{id, conversationID, text, replyToSeq};
}

} // namespace

void TestLocalServerMessaging::sendFansOutAndRepeatsAreAcknowledgedOnce()
{
    LocalServerFixture f;
    const int giulia = f.signIn(admin);
    // A second connection of the same person, to show that the sender's other devices are told
    // while the sending one gets just the acknowledgement.
    const int giuliaElsewhere = f.signIn(admin);
    const int client = f.signIn(paolo);
    const int otherClient = f.signIn(luca);
    const QString conversationID = f.conversationID(companyA);

    const QList<ServerFrame> mine = f.exchange(giulia, ClientFrame::send(sendIn(conversationID, u"  Ecco il preventivo. \n"_s, u"c1"_s)));
    QCOMPARE(LocalServerFixture::kinds(mine), QStringList{u"ack"_s});
    const Ack ack = mine.first().get<Ack>();
    // The message's client identifier doubles as the request identifier that the acknowledgement
    // answers.
    QCOMPARE(ack.replyTo, u"c1"_s);
    QCOMPARE(ack.message.clientID, u"c1"_s);
    // Blanks and line breaks at both ends are removed before the text is stored.
    QCOMPARE(ack.message.text, u"Ecco il preventivo."_s);
    QCOMPARE(ack.message.seq, 6);
    // The server's clock sets the time; the request carries none.
    QCOMPARE(ack.message.sentAt, f.clock);
    // The length of a UUID written without braces: 32 hexadecimal digits and 4 hyphens.
    QCOMPARE(ack.message.id.size(), 36);

    for (int peer : {giuliaElsewhere, client}) {
        const QList<ServerFrame> seen = f.drain(peer);
        // Sending counts as having read everything up to one's own message, so a read frame for 6
        // follows the message.
        QCOMPARE(LocalServerFixture::kinds(seen), (QStringList{u"message"_s, u"read"_s}));
        QCOMPARE(seen.first().get<MessageEvent>().message, ack.message);
        QCOMPARE(seen.last().get<ReadEvent>(), (ReadEvent{conversationID, f.userID(admin), 6}));
    }
    // Luca belongs to company C and must hear nothing of A.
    QVERIFY(f.drain(otherClient).isEmpty());
    const Conversation stored = f.server->conversations().value(conversationID);
    QCOMPARE(stored.lastSeq, 6);
    QCOMPARE(stored.lastMessage, ack.message);
    QCOMPARE(stored.reads.value(f.userID(admin)), 6);
    // A new message does not raise the revision, which counts changes to messages that already
    // exist.
    QCOMPARE(stored.revision, 0);

    // The same client identifier again, even with another text: the stored message, nothing else.
    const QList<ServerFrame> repeat = f.exchange(giulia, ClientFrame::send(sendIn(conversationID, u"Altro"_s, u"c1"_s)));
    QCOMPARE(LocalServerFixture::kinds(repeat), QStringList{u"ack"_s});
    // The first text comes back, not the new one, so a client may repeat a send after a lost
    // answer without changing anything.
    QCOMPARE(repeat.first().get<Ack>().message, ack.message);
    QVERIFY(f.drain(client).isEmpty());
    QCOMPARE(f.server->conversations().value(conversationID).lastSeq, 6);

    // The same identifier from another author is a new message.
    const QList<ServerFrame> theirs = f.exchange(client, ClientFrame::send(sendIn(conversationID, u"Grazie"_s, u"c1"_s)));
    // Identifiers are compared per author. Otherwise Paolo would have been given message 6 instead
    // of a new message 7.
    QCOMPARE(theirs.first().get<Ack>().message.seq, 7);
}

// An empty code marks a row that must be accepted, and an empty title stands for a conversation
// that does not exist.
void TestLocalServerMessaging::sendRefusals_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");

    QTest::newRow("other company") << companyC << u"ciao"_s << u"forbidden"_s;
    // Answered just like somebody else's conversation, so the reply does not reveal whether an
    // identifier exists.
    QTest::newRow("unknown conversation") << QString() << u"ciao"_s << u"forbidden"_s;
    // Nothing is left after trimming, which makes the request malformed rather than too short.
    QTest::newRow("blanks only") << companyA << u" \n\t "_s << u"bad_request"_s;
    QTest::newRow("4001 characters") << companyA << QString(4001, u'a') << u"message_too_long"_s;
    // 4000 user-perceived characters in 8000 code units, with blanks around them.
    QTest::newRow("4000 emoji") << companyA << u"  "_s + u"😀"_s.repeated(4000) + u"\n"_s << QString();
    // Together with the row above, this shows that the limit counts what a reader sees as
    // characters: 4000 emoji fill 8000 code units and still pass.
    QTest::newRow("4001 emoji") << companyA << u"😀"_s.repeated(4001) << u"message_too_long"_s;
}

void TestLocalServerMessaging::sendRefusals()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, code);

    LocalServerFixture f;
    const int client = f.signIn(paolo);
    // No conversation has this identifier, so the lookup on the server has to fail.
    const QString conversationID = title.isEmpty() ? u"nessuna"_s : f.conversationID(title);
    const QList<ServerFrame> frames = f.exchange(client, ClientFrame::send(sendIn(conversationID, text, u"s1"_s)));
    if (code.isEmpty()) {
        // Trimming comes before counting, or the blanks around the 4000 emoji would have pushed
        // the text over the limit.
        QCOMPARE(frames.first().get<Ack>().message.text, text.trimmed());
        return;
    }
    QCOMPARE(LocalServerFixture::errorCode(frames), code);
    // Errors name the request too, so a client can tell which message was refused.
    QCOMPARE(frames.first().get<ServerError>().replyTo, u"s1"_s);
    // The direct conversation of A still ends at its 5 seeded messages: a refusal stores nothing
    // and uses up no number.
    QCOMPARE(f.server->conversations().value(f.conversationID(companyA)).lastSeq, 5);
}

void TestLocalServerMessaging::replyQuotesFollowTheQuotedMessage()
{
    LocalServerFixture f;
    const int client = f.signIn(paolo);
    const QString conversationID = f.conversationID(companyA);
    // A long text whose 300th character is an emoji of two code units.
    const QString longText = QString(299, u'x') + u"👍🏽"_s + u"resto"_s;
    const ChatMessage quoted =
        f.exchange(client, ClientFrame::send(sendIn(conversationID, longText))).first().get<Ack>().message;
    const ChatMessage reply = f.exchange(client, ClientFrame::send(sendIn(conversationID, u"Risposta"_s,
                                                                          makeRequestID(), quoted.seq)))
                                  .first()
                                  .get<Ack>()
                                  .message;
    QCOMPARE(reply.replyToSeq, quoted.seq);
    // The quote is cut after 300 characters: 299 letters and the thumb, which counts as one
    // although its skin tone is a code point of its own. Cutting by code units would have split
    // it; the rest of the text is dropped.
    QCOMPARE(reply.reply->text, QString(299, u'x') + u"👍🏽"_s);
    QCOMPARE(reply.reply->authorID, f.userID(paolo));
    // Neither the stored message nor the conversation's copy holds the quote. It is built when a
    // message is served, which is why later edits show up in it.
    QVERIFY(!f.server->messages(conversationID).last().reply.has_value());
    QVERIFY(!f.server->conversations().value(conversationID).lastMessage->reply.has_value());

    f.exchange(client, ClientFrame::edit(EditRequest{u"e"_s, conversationID, quoted.seq, u"Corto"_s}));
    // A history page of one message returns the newest, and that is the reply for as long as
    // nothing else is sent.
    auto servedReply = [&] {
        return f.exchange(client, ClientFrame::history(HistoryRequest{u"h"_s, conversationID, {}, {}, 1}))
            .first()
            .get<HistoryPage>()
            .messages.first()
            .reply.value();
    };
    // The reply itself was not touched, yet its quote now shows the edited text.
    QCOMPARE(servedReply(), (QuotedMessage{quoted.seq, quoted.authorID, u"Corto"_s, false}));
    f.exchange(client, ClientFrame::deleteMessage(DeleteRequest{u"d"_s, conversationID, quoted.seq}));
    // The quote of a deleted message keeps its number and author but loses the text, and a flag
    // tells a client why.
    QCOMPARE(servedReply(), (QuotedMessage{quoted.seq, quoted.authorID, QString(), true}));

    // Replies to a deleted or a missing message are plain messages.
    for (qint64 seq : {quoted.seq, qint64(999)}) {
        const ChatMessage plain = f.exchange(client, ClientFrame::send(sendIn(conversationID, u"x"_s, makeRequestID(), seq)))
                                      .first()
                                      .get<Ack>()
                                      .message;
        // The send goes through, but the link is dropped, so no message can point at something
        // that was already gone.
        QVERIFY(!plain.replyToSeq && !plain.reply);
    }
}

// The conversation has 250 messages numbered from 1. Each row gives the bounds and limit of a
// request, then the first and last number expected and whether more remain. A first and last of 0
// mean an empty page.
void TestLocalServerMessaging::historyPages_data()
{
    QTest::addColumn<std::optional<qint64>>("after");
    QTest::addColumn<std::optional<qint64>>("before");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<bool>("hasMore");

    const std::optional<qint64> none;
    // Without bounds the page is the newest stretch: 250 - 200 + 1 = 51, with 50 older messages
    // left.
    QTest::newRow("newest 200") << none << none << qint64(200) << qint64(51) << qint64(250) << true;
    // The bound itself is left out. The 50 messages before 51 reach exactly to 1, so nothing
    // remains.
    QTest::newRow("before 51") << none << std::optional<qint64>(51) << qint64(50) << qint64(1) << qint64(50) << false;
    // One step further the page is 2 to 51, and message 1 alone makes more remain.
    QTest::newRow("before 52") << none << std::optional<qint64>(52) << qint64(50) << qint64(2) << qint64(51) << true;
    // Going forward, more refers to newer messages. This page ends at 250, so there are none.
    QTest::newRow("after 200") << std::optional<qint64>(200) << none << qint64(50) << qint64(201) << qint64(250)
                               << false;
    // Here the page stops at 249, one short of the end.
    QTest::newRow("after 199") << std::optional<qint64>(199) << none << qint64(50) << qint64(200) << qint64(249)
                               << true;
    // Both bounds cannot hold together here; the lower one is used and the upper one ignored,
    // giving 11 to 13.
    QTest::newRow("after wins over before") << std::optional<qint64>(10) << std::optional<qint64>(5) << qint64(3)
                                            << qint64(11) << qint64(13) << true;
    QTest::newRow("limit 0 is 1") << none << none << qint64(0) << qint64(250) << qint64(250) << true;
    // A limit of -5 is raised to 1. The newest message before 3 is 2, with message 1 left over.
    QTest::newRow("negative limit is 1") << none << std::optional<qint64>(3) << qint64(-5) << qint64(2) << qint64(2)
                                         << true;
    // A limit above 200 is lowered to 200 instead of being refused.
    QTest::newRow("limit 1000 is 200") << std::optional<qint64>(0) << none << qint64(1000) << qint64(1) << qint64(200)
                                       << true;
    QTest::newRow("after the end") << std::optional<qint64>(250) << none << qint64(50) << qint64(0) << qint64(0)
                                   << false;
    QTest::newRow("before the start") << none << std::optional<qint64>(1) << qint64(50) << qint64(0) << qint64(0)
                                      << false;
}

void TestLocalServerMessaging::historyPages()
{
    QFETCH(std::optional<qint64>, after);
    QFETCH(std::optional<qint64>, before);
    QFETCH(qint64, limit);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(bool, hasMore);

    LocalServerFixture f(false);
    const ClientCompany company = f.server->addCompany(u"Ditta"_s);
    const User staff = f.server->addStaff(u"Staff"_s, u"staff@ditta.example"_s, u"password"_s, false);
    // An unseeded server starts at 1, so each text equals its message's number. Seeding directly
    // spares 250 requests.
    for (int i = 1; i <= 250; ++i)
        f.server->seedMessage(QString::number(i), staff.id, company.id, f.clock);
    const QString conversationID = *f.server->directConversationID(company.id);
    const int peer = f.signIn(u"staff@ditta.example"_s, u"password"_s);

    const QList<ServerFrame> frames =
        f.exchange(peer, ClientFrame::history(HistoryRequest{u"h1"_s, conversationID, after, before, limit}));
    const HistoryPage page = frames.first().get<HistoryPage>();
    QCOMPARE(page.replyTo, u"h1"_s);
    QCOMPARE(page.conversationID, conversationID);
    QCOMPARE(page.hasMore, hasMore);
    // Compared as an ordered list: pages run from older to newer whichever bound was used.
    QList<qint64> seqs;
    for (const ChatMessage &message : page.messages)
        seqs.append(message.seq);
    QList<qint64> expected;
    // The test on first keeps the list empty for the rows with 0 and 0, where the loop would
    // otherwise add a 0.
    for (qint64 seq = first; first > 0 && seq <= last; ++seq)
        expected.append(seq);
    QCOMPARE(seqs, expected);
}

// The limit is 86,400,000 ms, exactly 24 hours, and still belongs to the window; one millisecond
// more is too late. Edits and deletions share the rule.
void TestLocalServerMessaging::editWindow_data()
{
    QTest::addColumn<bool>("isDelete");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("code");

    QTest::newRow("edit at 86400 s") << false << qint64(86'400'000) << QString();
    QTest::newRow("edit 1 ms later") << false << qint64(86'400'001) << u"too_late"_s;
    QTest::newRow("delete at 86400 s") << true << qint64(86'400'000) << QString();
    QTest::newRow("delete 1 ms later") << true << qint64(86'400'001) << u"too_late"_s;
}

void TestLocalServerMessaging::editWindow()
{
    QFETCH(bool, isDelete);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, code);

    LocalServerFixture f;
    const int author = f.signIn(paolo);
    // This local name hides the address of the same name from DemoPeople. It is Giulia's
    // connection, there to see what others are told.
    const int colleague = f.signIn(admin);
    const QString conversationID = f.conversationID(companyA);
    const ChatMessage sent =
        f.exchange(author, ClientFrame::send(sendIn(conversationID, u"Bozza"_s))).first().get<Ack>().message;
    // Clears the frames of the send itself, so that what Giulia receives later comes from the
    // change alone.
    f.drainAll();
    // The message already has its time, so moving the clock now makes it exactly this old.
    f.clock = f.clock.addMSecs(elapsedMs);

    const ClientFrame frame =
        isDelete ? ClientFrame::deleteMessage(DeleteRequest{u"x1"_s, conversationID, sent.seq})
                 : ClientFrame::edit(EditRequest{u"x1"_s, conversationID, sent.seq, u"  Definitivo "_s});
    const QList<ServerFrame> frames = f.exchange(author, frame);
    if (!code.isEmpty()) {
        QCOMPARE(LocalServerFixture::errorCode(frames), code);
        // The whole message is compared, so a refused change may not leave even a new revision
        // behind.
        QCOMPARE(f.server->messages(conversationID).last(), sent);
        QVERIFY(f.drain(colleague).isEmpty());
        return;
    }
    QCOMPARE(LocalServerFixture::kinds(frames), QStringList{u"ok"_s});
    const ChatMessage changed = frames.first().get<OKReply>().message.value();
    // The conversation's revision rises by one for each change, and the changed message takes the
    // new value. This is the first change here, hence 1.
    QCOMPARE(changed.revision, 1);
    // A change leaves the sending time alone, so a second edit cannot extend the window.
    QCOMPARE(changed.sentAt, sent.sentAt);
    if (isDelete) {
        QVERIFY(changed.text.isEmpty());
        QCOMPARE(changed.deletedAt, f.clock);
    } else {
        // Edited text is trimmed in the same way as sent text.
        QCOMPARE(changed.text, u"Definitivo"_s);
        QCOMPARE(changed.editedAt, f.clock);
    }
    const QList<ServerFrame> seen = f.drain(colleague);
    // Edits and deletions reach others as the same kind of frame. The message inside tells which
    // it was, by its text and times.
    QCOMPARE(LocalServerFixture::kinds(seen), QStringList{u"messageUpdated"_s});
    QCOMPARE(seen.first().get<MessageEvent>().message, changed);
    QCOMPARE(f.server->conversations().value(conversationID).revision, 1);
}

void TestLocalServerMessaging::editAndDeleteRefusals()
{
    LocalServerFixture f;
    const int client = f.signIn(paolo);
    const QString conversationID = f.conversationID(companyA);
    // Returns just the error code, so a call that succeeded would not match the codes expected
    // below.
    auto edit = [&](qint64 seq, const QString &text) {
        return LocalServerFixture::errorCode(
            f.exchange(client, ClientFrame::edit(EditRequest{u"e"_s, conversationID, seq, text})));
    };
    // Seq 2 is Giulia's; seq 5 his own.
    QCOMPARE(edit(2, u"x"_s), u"forbidden"_s);
    // The conversation is open to Paolo, so a missing number is reported as such. In a
    // conversation that is not his, the answer is forbidden.
    QCOMPARE(edit(99, u"x"_s), u"not_found"_s);
    QCOMPARE(edit(5, u"  "_s), u"bad_request"_s);
    // The limit for edits is the one for sends, 4000 characters.
    QCOMPARE(edit(5, QString(4001, u'x')), u"message_too_long"_s);
    QCOMPARE(LocalServerFixture::errorCode(
                 f.exchange(client, ClientFrame::edit(EditRequest{u"e"_s, f.conversationID(companyB), 1, u"x"_s}))),
             u"forbidden"_s);
    f.exchange(client, ClientFrame::deleteMessage(DeleteRequest{u"d"_s, conversationID, 5}));
    // Message 5 was still editable a moment ago; once deleted it is treated as if it were not
    // there.
    QCOMPARE(edit(5, u"x"_s), u"not_found"_s);
    QCOMPARE(LocalServerFixture::errorCode(
                 f.exchange(client, ClientFrame::deleteMessage(DeleteRequest{u"d"_s, conversationID, 2}))),
             u"forbidden"_s);
}

void TestLocalServerMessaging::deleteClearsAndUpdatesLastMessage()
{
    LocalServerFixture f;
    const int staff = f.signIn(colleague);
    const QString conversationID = f.conversationID(companyB);
    // B 4 is Marco's reply to B 3, with Sara's reaction.
    const ChatMessage deleted =
        f.exchange(staff, ClientFrame::deleteMessage(DeleteRequest{u"d"_s, conversationID, 4}))
            .first()
            .get<OKReply>()
            .message.value();
    // Deleting empties the message but keeps its place in the numbering, so positions and pages
    // stay valid.
    QVERIFY(deleted.text.isEmpty() && deleted.reactions.isEmpty());
    // The link to message 3 survives, although the text that answered it is gone.
    QCOMPARE(deleted.replyToSeq, 3);
    const Conversation conversation = f.server->conversations().value(conversationID);
    // The conversation holds a copy of its last message, so a change to that message has to be
    // made in both places.
    QCOMPARE(conversation.lastMessage->deletedAt, deleted.deletedAt);
    // The newest change carries the conversation's current revision; a stale copy would show a
    // lower one.
    QCOMPARE(conversation.lastMessage->revision, conversation.revision);
    // Reacting is refused for a deleted message, as editing is.
    QCOMPARE(LocalServerFixture::errorCode(f.exchange(
                 staff, ClientFrame::react(ReactRequest{u"r"_s, conversationID, 4, u"👍"_s}))),
             u"not_found"_s);
    // A deleted message still has its receipts.
    QCOMPARE(LocalServerFixture::kinds(
                 f.exchange(staff, ClientFrame::receipts(ReceiptsRequest{u"q"_s, conversationID, 4}))),
             QStringList{u"receipts"_s});
}

void TestLocalServerMessaging::reactionsSetAndClear()
{
    LocalServerFixture f;
    const int giulia = f.signIn(admin);
    const int marco = f.signIn(colleague);
    const QString conversationID = f.conversationID(companyA);
    const QString g = f.userID(admin);
    const QString m = f.userID(colleague);
    // Empties the queue first: updates caused by the other person's reactions wait there and would
    // be taken for the answer.
    auto react = [&](int peer, std::optional<QString> emoji) {
        f.drain(peer);
        const QList<ServerFrame> frames =
            f.exchange(peer, ClientFrame::react(ReactRequest{u"r"_s, conversationID, 1, emoji}));
        return frames.first().get<OKReply>().message.value().reactions;
    };
    react(giulia, u"😀"_s);
    QCOMPARE(react(marco, u"🎉"_s), (QList<Reaction>{{u"😀"_s, {g}}, {u"🎉"_s, {m}}}));
    // A person has one reaction at a time. Giulia leaves the first emoji, which disappears with
    // its last person, and joins the second one behind Marco.
    QCOMPARE(react(giulia, u"🎉"_s), (QList<Reaction>{{u"🎉"_s, {m, g}}}));
    // Choosing the same emoji again removes and adds the person once more, so Marco moves from
    // first to last.
    QCOMPARE(react(marco, u"🎉"_s), (QList<Reaction>{{u"🎉"_s, {g, m}}}));
    // No emoji means taking the reaction back.
    QCOMPARE(react(giulia, std::nullopt), (QList<Reaction>{{u"🎉"_s, {m}}}));
    // Taking back a reaction one does not have still counts as a change.
    const qint64 revision = f.server->conversations().value(conversationID).revision;
    f.drainAll();
    // Giulia has no reaction by now, so the list stays as it was.
    QCOMPARE(react(giulia, u""_s), (QList<Reaction>{{u"🎉"_s, {m}}}));
    QCOMPARE(f.server->conversations().value(conversationID).revision, revision + 1);
    // Marco is told as well, because the revision he knows would otherwise fall behind the
    // conversation's.
    QCOMPARE(LocalServerFixture::kinds(f.drain(marco)), QStringList{u"messageUpdated"_s});
}

void TestLocalServerMessaging::emojiRule_data()
{
    QTest::addColumn<QString>("emoji");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("thumbs up") << u"👍"_s << true;
    // Two code points that form one visible character, so code points cannot be what is counted.
    QTest::newRow("with skin tone") << u"👍🏽"_s << true;
    // A flag is a pair of regional indicator letters, neither of which is a picture by itself.
    QTest::newRow("flag") << u"🇮🇹"_s << true;
    // Accepted without the variation selector U+FE0F that asks for the coloured form.
    QTest::newRow("heart without selector") << u"\u2764"_s << true;
    // Four people held together by zero-width joiners count as one emoji.
    QTest::newRow("family sequence") << u"👨‍👩‍👧‍👦"_s << true;
    QTest::newRow("two emoji") << u"👍👍"_s << false;
    QTest::newRow("letter") << u"a"_s << false;
    QTest::newRow("digit") << u"1"_s << false;
    // Unicode gives this sign the emoji property, just as it does the digits, so that property
    // alone is not enough to be accepted.
    QTest::newRow("copyright sign") << u"\u00a9"_s << false;
    QTest::newRow("keycap") << u"1\ufe0f\u20e3"_s << false;
    // The thumb takes 2 code units and the accents 31, so this is 33 in all. The accents attach to
    // the thumb and make one visible character, which leaves the length as the reason for refusal.
    QTest::newRow("over 32 code units") << u"👍"_s + QString(31, QChar(0x0301)) << false;
}

void TestLocalServerMessaging::emojiRule()
{
    QFETCH(QString, emoji);
    QFETCH(bool, accepted);

    LocalServerFixture f;
    const int peer = f.signIn(admin);
    const QList<ServerFrame> frames =
        f.exchange(peer, ClientFrame::react(ReactRequest{u"r"_s, f.conversationID(companyA), 1, emoji}));
    // Message 1 of A is seeded without reactions, so the first one in the list is the one just
    // sent.
    if (accepted)
        QCOMPARE(frames.first().get<OKReply>().message->reactions.first().emoji, emoji);
    else
        QCOMPARE(LocalServerFixture::errorCode(frames), u"bad_request"_s);
}

void TestLocalServerMessaging::changesPageByRevision()
{
    LocalServerFixture f(false);
    const ClientCompany company = f.server->addCompany(u"Ditta"_s);
    const User staff = f.server->addStaff(u"Staff"_s, u"staff@ditta.example"_s, u"password"_s, false);
    // More messages than will be changed, so the pages must leave out the 30 that were never
    // touched.
    for (int i = 1; i <= 260; ++i)
        f.server->seedMessage(QString::number(i), staff.id, company.id, f.clock);
    const QString conversationID = *f.server->directConversationID(company.id);
    const int peer = f.signIn(u"staff@ditta.example"_s, u"password"_s);
    // Change 230 messages, newest first, then message 1 again.
    for (qint64 seq = 230; seq >= 1; --seq)
        f.exchange(peer, ClientFrame::edit(EditRequest{u"e"_s, conversationID, seq, u"v2"_s}));
    // The edits took revisions 1 to 230, from message 230 down to message 1. This reaction moves
    // message 1 from revision 230 to 231.
    f.exchange(peer, ClientFrame::react(ReactRequest{u"r"_s, conversationID, 1, u"👍"_s}));

    auto changes = [&](qint64 since) {
        return f.exchange(peer, ClientFrame::changes(ChangesRequest{u"c"_s, conversationID, since}))
            .first()
            .get<ChangesPage>();
    };
    // Revisions 1 to 200 belong to messages 230 down to 31: the order is that of the changes, not
    // of the numbering.
    const ChangesPage first = changes(0);
    QVERIFY(first.hasMore);
    QCOMPARE(first.messages.size(), 200);
    QCOMPARE(first.messages.first().seq, 230);
    // The page's revision is that of its last message, so a client can pass it on as the start of
    // the next request and skip nothing.
    QCOMPARE(first.revision, first.messages.last().revision);
    QCOMPARE(first.revision, 200);
    const ChangesPage rest = changes(first.revision);
    QVERIFY(!rest.hasMore);
    // Messages 30 down to 1. Message 1 was changed twice but appears once, at its latest revision,
    // so there are 30 entries and not 31.
    QCOMPARE(rest.messages.size(), 30);
    QCOMPARE(rest.messages.last().seq, 1);
    QCOMPARE(rest.revision, 231);
    // The given revision is left out of the result, so a client that is up to date receives an
    // empty page.
    QVERIFY(changes(231).messages.isEmpty());
}

void TestLocalServerMessaging::readAndDeliveredEchoes()
{
    LocalServerFixture f;
    const int reader = f.signIn(admin);
    const int readerElsewhere = f.signIn(admin);
    const int client = f.signIn(paolo);
    const QString conversationID = f.conversationID(companyA);
    const QString g = f.userID(admin);
    // Seeding has already logged steps, so later checks count from here.
    const qsizetype steps = f.server->receiptLog().size();

    // Beyond the last message: capped at lastSeq, both positions move, one read frame.
    QVERIFY(f.exchange(reader, ClientFrame::read(ReadRequest{conversationID, 99})).isEmpty());
    // Giulia's other device and the client are told, but the connection that sent the frame is
    // not.
    for (int peer : {readerElsewhere, client}) {
        const QList<ServerFrame> seen = f.drain(peer);
        QCOMPARE(LocalServerFixture::kinds(seen), QStringList{u"read"_s});
        QCOMPARE(seen.first().get<ReadEvent>(), (ReadEvent{conversationID, g, 5}));
    }
    // Reading implies delivery: Giulia stood at 3 for both, and both move to 5. The log gets two
    // entries, read first, although a single frame went out.
    QCOMPARE(f.server->receiptLog().size(), steps + 2);
    QCOMPARE(f.server->receiptLog().at(steps).isRead, true);
    QCOMPARE(f.server->receiptLog().at(steps + 1).isRead, false);
    // Positions are not changes to messages and leave the revision alone.
    QCOMPARE(f.server->conversations().value(conversationID).revision, 0);

    // Nothing moves: silence.
    const QList<ClientFrame> silent{
        ClientFrame::read(ReadRequest{conversationID, 5}),
        ClientFrame::delivered(ReadRequest{conversationID, 5}),
        ClientFrame::read(ReadRequest{conversationID, 0}),
        ClientFrame::read(ReadRequest{conversationID, -3}),
        ClientFrame::read(ReadRequest{u"nessuna"_s, 1}),
    };
    // Positions move forward and never back: 5 is where Giulia already stands, while 0 and -3 lie
    // behind her. The unknown conversation is passed over without an error, since these frames get
    // no answer.
    for (const ClientFrame &frame : silent)
        QVERIFY(f.exchange(reader, frame).isEmpty());
    // Another company's conversation is not Paolo's to mark.
    QVERIFY(f.exchange(client, ClientFrame::read(ReadRequest{f.conversationID(companyB), 4})).isEmpty());
    QVERIFY(f.drain(readerElsewhere).isEmpty());
    // None of the silent frames added a step to the log either.
    QCOMPARE(f.server->receiptLog().size(), steps + 2);

    // Delivered moves only the delivered position.
    const QString d = f.userID(colleague);
    const int marco = f.signIn(colleague);
    QVERIFY(f.exchange(marco, ClientFrame::delivered(ReadRequest{conversationID, 4})).isEmpty());
    const QList<ServerFrame> seen = f.drain(client);
    // With the read position still, others see delivered instead of read.
    QCOMPARE(LocalServerFixture::kinds(seen), QStringList{u"delivered"_s});
    QCOMPARE(seen.first().get<ReadEvent>(), (ReadEvent{conversationID, d, 4}));
    // Marco has no read position in A at all, and a missing one reads as 0.
    QCOMPARE(f.server->conversations().value(conversationID).reads.value(d), 0);
}

void TestLocalServerMessaging::typingSparesTheTypist()
{
    LocalServerFixture f;
    const int typist = f.signIn(paolo);
    // Typing is hidden from the person, not just from the connection, so Paolo's other device must
    // stay silent too.
    const int typistElsewhere = f.signIn(paolo);
    const int staff = f.signIn(admin);
    const int stranger = f.signIn(luca);
    // The end of typing is passed on just like its start.
    for (bool isTyping : {true, false}) {
        QVERIFY(f.exchange(typist, ClientFrame::typing(TypingRequest{f.conversationID(companyA), isTyping})).isEmpty());
        QVERIFY(f.drain(typistElsewhere).isEmpty());
        QVERIFY(f.drain(stranger).isEmpty());
        const QList<ServerFrame> seen = f.drain(staff);
        // Exactly one frame, so the second round also proves that nothing was left over from the
        // first.
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().get<TypingEvent>(), (TypingEvent{f.conversationID(companyA), f.userID(paolo), isTyping}));
    }
    // Paolo is not part of C, and the frame is dropped without an error.
    QVERIFY(f.exchange(typist, ClientFrame::typing(TypingRequest{f.conversationID(companyC), true})).isEmpty());
    // Giulia takes part in C and would have received it.
    QVERIFY(f.drain(staff).isEmpty());
}

void TestLocalServerMessaging::receiptsOfOneMessage()
{
    LocalServerFixture f;
    // Kept before the clock moves: seeding logged its receipts at this moment.
    const QDateTime seededAt = f.clock;
    const int staff = f.signIn(admin);
    const QString conversationB = f.conversationID(companyB);
    // Other frames, such as read and delivered from Marco, may be waiting, and the callers below
    // look at the first one.
    auto receipts = [&](const QString &conversationID, qint64 seq) {
        f.drainAll();
        return f.exchange(staff, ClientFrame::receipts(ReceiptsRequest{u"q"_s, conversationID, seq}));
    };

    // B 4 is Marco's: Giulia and Sara read it at seeding time; Marco himself has no entry.
    const ReceiptsReply b4 = receipts(conversationB, 4).first().get<ReceiptsReply>();
    QCOMPARE(b4.seq, 4);
    QList<ReceiptEntry> expected{{f.userID(admin), seededAt, seededAt}, {f.userID(sara), seededAt, seededAt}};
    // Entries come ordered by user identifier. Identifiers differ from one seeding to the next, so
    // the expected order has to be worked out at run time.
    std::sort(expected.begin(), expected.end(), [](const ReceiptEntry &a, const ReceiptEntry &b) {
        return a.userID < b.userID;
    });
    QCOMPARE(b4.entries, expected);

    // Delivered first, read later: two times. Somebody who never got it: no times.
    const QString conversationA = f.conversationID(companyA);
    const int marco = f.signIn(colleague);
    f.clock = f.clock.addSecs(10);
    // Ten seconds in, Marco's delivered position reaches 4, which covers the message asked about.
    f.exchange(marco, ClientFrame::delivered(ReadRequest{conversationA, 4}));
    f.clock = f.clock.addSecs(10);
    // Ten seconds later reading 5 also covers 4. It moves his delivered position to 5 as well, but
    // message 4 keeps the earlier time at which it was first reached.
    f.exchange(marco, ClientFrame::read(ReadRequest{conversationA, 5}));
    const ReceiptsReply a4 = receipts(conversationA, 4).first().get<ReceiptsReply>();
    // Paolo wrote message 4, so the two staff members remain.
    QCOMPARE(a4.entries.size(), 2);
    for (const ReceiptEntry &entry : a4.entries) {
        // Marco has delivery at 10 s and reading at 20 s. Giulia's positions are still 3, short of
        // 4, so she is listed without times instead of being left out.
        if (entry.userID == f.userID(colleague))
            QCOMPARE(entry, (ReceiptEntry{entry.userID, seededAt.addSecs(10), seededAt.addSecs(20)}));
        else
            QCOMPARE(entry, (ReceiptEntry{f.userID(admin), std::nullopt, std::nullopt}));
    }

    // A missing message in an open conversation and an unknown conversation give different codes,
    // as they do for edits and sends.
    QCOMPARE(LocalServerFixture::errorCode(receipts(conversationA, 99)), u"not_found"_s);
    QCOMPARE(LocalServerFixture::errorCode(receipts(u"nessuna"_s, 1)), u"forbidden"_s);
    const int client = f.signIn(paolo);
    // The rule also covers a conversation that exists but belongs to another company.
    QCOMPARE(LocalServerFixture::errorCode(
                 f.exchange(client, ClientFrame::receipts(ReceiptsRequest{u"q"_s, conversationB, 1}))),
             u"forbidden"_s);
}

// A separate test program with its own main. The moc include below is needed because the class
// with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestLocalServerMessaging)
#include "tst_localservermessaging.moc"
