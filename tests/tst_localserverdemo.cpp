/*
 * Checks the demonstration data that LocalServer::seeded builds and the simulated answers the
 * server gives to a sent message. Cases built on LocalServerFixture pass client frames to the
 * server through exchange and read what other connections received through drain. The server's
 * delayed work lands in the fixture's steps list, so a case can compare a delay as a number and
 * run its action by hand, in order or out of it. The last case does without the fixture's
 * stepping: it runs the server on real timers in an event loop and measures the final pause
 * against a timer of its own.
 */
#include "LocalServerFixture.h"

#include "support/PendingEvents.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTest>
#include <QTestEventLoop>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using namespace DemoPeople;

namespace {

// The frames a peer received, each with the moment it arrived on a monotonic clock, and
// when a precise timer of the test's own, started as the reply's last pause began, fired.
// A busy machine delays that timer just as much as the server's, so the two are compared.
struct Arrivals {
    // Must be started before the first frame is recorded, because both the arrival times and the
    // reference are readings of this one clock.
    QElapsedTimer clock;
    // Has to be set before typing arrives; left at zero, the reference timer would fire at once.
    std::chrono::milliseconds pause{};
    // Grows in step with the list of times: index i in both describes the same frame, and the
    // timer case reads its frames by position.
    QStringList kinds;
    QList<std::chrono::nanoseconds> at;
    // Stays empty until the test's own timer fires, which is how check tells that the reference is
    // still missing.
    std::optional<std::chrono::nanoseconds> referenceAt;

    // Nanoseconds keep the fractions that whole milliseconds would cut off when two readings are
    // subtracted.
    std::chrono::nanoseconds now() const { return std::chrono::nanoseconds(clock.nsecsElapsed()); }
    // Ends the test's event loop once the reply and the reference are both in.
    void check() const
    {
        // The message and the reference timer may come in either order. Both paths call check, so
        // whichever is later ends the loop.
        if (referenceAt && kinds.contains(u"message"_s))
            QTestEventLoop::instance().exitLoop();
    }
};

// Takes the peer's frames as they arrive, until its queue ends.
QCoro::Task<> record(std::shared_ptr<LocalServer::Queue> frames, std::shared_ptr<Arrivals> arrivals)
{
    // Both pointers are taken by value and so live in the coroutine's own frame, which keeps the
    // queue and the record alive while it waits here.
    while (const std::optional<ServerFrame> frame = co_await frames->next()) {
        // Kind and time are stored before check runs, since check looks for the message among the
        // stored kinds.
        arrivals->kinds.append(frame->type());
        arrivals->at.append(arrivals->now());
        // The server starts the pause right after it sends typing.
        if (frame->kind == ServerFrame::Kind::Typing) {
            // Precise, since a coarse timer could itself be 5 % off: 100 ms in a pause of 2000 ms,
            // ten times the tolerance checked at the end. The lambda shares ownership of the
            // record, so firing late does no harm.
            QTimer::singleShot(arrivals->pause, Qt::PreciseTimer, [arrivals] {
                arrivals->referenceAt = arrivals->now();
                arrivals->check();
            });
        }
        arrivals->check();
    }
}

} // namespace

// Qt Test runs the private slots as cases, calls cleanup after each of them, and takes the rows of
// seededDates from the slot with the _data suffix.
class TestLocalServerDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Coroutines left by a case end through queued events.
    void cleanup() { runPendingEvents(); }

    void seededOrganisation();
    void seededDates_data();
    void seededDates();
    void unreadOfTheSecondStaffMember();
    void seedingsShareNoIdentifier();
    void seedingOperationsTrustTheirCaller();
    void clientAloneIsAnsweredByStaff();
    void replierChoiceAndSharedCounter();
    void nobodyToReply();
    void secondMessageDuringAReply();
    void pendingReplyOutlivesTheDemonstration();
    void replyRunsOnTimers();
};

void TestLocalServerDemo::seededOrganisation()
{
    LocalServerFixture f;
    const LocalServer &server = *f.server;
    QCOMPARE(server.accounts().size(), 6);
    QCOMPARE(server.clients().size(), 5);
    QCOMPARE(server.conversations().size(), 6);
    // The table below holds 11 positions, 22 when read and delivered are counted apart. The log is
    // longer because it keeps the steps on the way, not just where everybody ended.
    QCOMPARE(server.receiptLog().size(), 44);
    QVERIFY(server.invites().isEmpty());
    QCOMPARE(server.connectionCount(), 0);
    // These two appear online although no connection exists, so simulated presence is kept apart
    // from real connections.
    QCOMPARE(server.simulatedOnline(), (QSet<QString>{f.userID(colleague), f.userID(anna)}));
    for (const LocalServer::Account &account : server.accounts()) {
        // The .example domain is reserved, so a seeded address cannot belong to a real mailbox.
        QVERIFY(account.user.email->endsWith(u".example"_s));
        QCOMPARE(account.user.isAdmin, account.user.email == admin);
    }

    // lastSeq and the positions, equal for read and delivered.
    const QMap<QString, QMap<QString, qint64>> positions{
        {companyA, {{paolo, 5}, {admin, 3}}},
        {companyB, {{sara, 4}, {colleague, 4}, {admin, 4}}},
        {companyC, {{luca, 4}, {admin, 4}}},
        {companyD, {{anna, 1}}},
        {group, {{admin, 3}, {sara, 3}, {paolo, 3}}},
        {companyE, {}},
    };
    // The values add up to the message total checked further down: 5 + 4 + 4 + 1 + 3 + 0 = 17.
    const QMap<QString, qint64> lastSeq{{companyA, 5}, {companyB, 4}, {companyC, 4}, {companyD, 1}, {group, 3},
                                        {companyE, 0}};
    int messages = 0;
    int reactions = 0;
    for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
        const Conversation conversation = server.conversations().value(f.conversationID(it.key()));
        QCOMPARE(conversation.lastSeq, lastSeq.value(it.key()));
        // Seeding does not count as a change: revisions start to rise with the first edit,
        // deletion or reaction made through a frame.
        QCOMPARE(conversation.revision, 0);
        // The marks are compared as a whole, so a person without a position must be absent. In
        // company D, for example, Anna has one and the staff have none.
        ReceiptMarks expected;
        for (auto person = it->cbegin(); person != it->cend(); ++person)
            expected.insert(f.userID(person.key()), person.value());
        QCOMPARE(conversation.reads, expected);
        QCOMPARE(conversation.delivered, expected);
        for (const ChatMessage &message : server.messages(conversation.id)) {
            ++messages;
            reactions += message.reactions.size();
            QCOMPARE(message.revision, 0);
        }
    }
    QCOMPARE(messages, 17);
    QCOMPARE(reactions, 2);

    const QString b = f.conversationID(companyB);
    // Dereferenced without a check, so B must have a message 4; the loop above has already
    // compared its lastSeq with 4.
    const ChatMessage b4 = *server.message(4, b);
    QCOMPARE(b4.replyToSeq, 3);
    QCOMPARE(b4.reactions, (QList<Reaction>{{u"🙏"_s, {f.userID(sara)}}}));
    // The stored message holds just the number of the message it answers. withQuote looks up that
    // message and adds its text.
    QCOMPARE(server.withQuote(b4).reply->text, u"Grazie per l'aiuto, ora funziona tutto!"_s);
    QCOMPARE(server.clients().value(server.conversations().value(f.conversationID(companyA)).clientID.value()).notes,
             u"Cantiere di via Roma: consegna prevista a fine novembre.\nIn ufficio chiedere di Paolo."_s);
    QCOMPARE(server.messages(f.conversationID(group)).first().text,
             u"Ho creato questo gruppo per coordinare il cantiere: ci sono anche lo Studio Conti e Edilizia Rinaldi."_s);
}

// Each row gives the local time of seeding, a message, and the day and local time it should carry,
// with the day counted from the fixed date in the case.
void TestLocalServerDemo::seededDates_data()
{
    QTest::addColumn<QTime>("at");
    QTest::addColumn<QString>("title");
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QTime>("expected");

    QTest::newRow("A 1 at 14:00") << QTime(14, 0) << companyA << qint64(1) << -1 << QTime(10, 12);
    // This message lies 42 minutes before seeding: 14:00 becomes 13:18 on the same day.
    QTest::newRow("A 4 at 14:00") << QTime(14, 0) << companyA << qint64(4) << 0 << QTime(13, 18);
    // Twelve minutes before seeding.
    QTest::newRow("D 1 at 14:00") << QTime(14, 0) << companyD << qint64(1) << 0 << QTime(13, 48);
    QTest::newRow("group 3 at 14:00") << QTime(14, 0) << group << qint64(3) << -2 << QTime(16, 5);
    // The same 42 minutes now cross midnight: 00:20 becomes 23:38 of the day before, hence the
    // offset of -1.
    QTest::newRow("A 4 at 00:20") << QTime(0, 20) << companyA << qint64(4) << -1 << QTime(23, 38);
}

void TestLocalServerDemo::seededDates()
{
    QFETCH(QTime, at);
    QFETCH(QString, title);
    QFETCH(qint64, seq);
    QFETCH(int, dayOffset);
    QFETCH(QTime, expected);

    // Starts without demonstration data, because the clock has to be set before the seeding that
    // reads it.
    LocalServerFixture f(false);
    const QDate day(2026, 6, 17);
    // The row's time is local while the clock holds UTC, so it is converted here and the result is
    // converted back for the comparison.
    f.clock = QDateTime(day, at, Qt::LocalTime).toUTC();
    // Seeds a new server with the fixture's own options, which lead it to the clock just set. The
    // lookups below then find the new server's conversations.
    f.server = LocalServer::seeded(f.server->options());
    const ChatMessage message = *f.server->message(seq, f.conversationID(title));
    QCOMPARE(message.sentAt.toLocalTime(), QDateTime(day.addDays(dayOffset), expected, Qt::LocalTime));
    // Matters most for the row at 00:20: message 4 slides back to the previous evening, and
    // message 3 must still lie before it.
    if (title == companyA && seq == 4)
        QVERIFY(message.sentAt > f.server->message(3, f.conversationID(title))->sentAt);
    const ClientCompany e =
        f.server->clients().value(f.server->conversations().value(f.conversationID(companyE)).clientID.value());
    // 5400 seconds are 90 minutes, counted straight back from the clock: 12:30 for a seeding at
    // 14:00, 22:50 of the day before for one at 00:20.
    QCOMPARE(e.createdAt, f.clock.addSecs(-5400));
}

void TestLocalServerDemo::unreadOfTheSecondStaffMember()
{
    LocalServerFixture f;
    const int peer = f.connect();
    // The welcome is the first frame after a login and carries the conversations along with
    // everybody's positions.
    const Welcome welcome = f.exchange(peer, ClientFrame::login(LoginRequest{colleague, DemoData::password(),
                                                                             f.client()}))
                                .first()
                                .get<Welcome>();
    QMap<QString, qint64> unread;
    // A person without a position counts as having read up to 0. For Marco that gives 5 - 0 = 5 in
    // A, and 4 - 4 = 0 in B, where he has read everything.
    for (const Conversation &conversation : welcome.conversations)
        unread.insert(conversation.title, conversation.lastSeq - conversation.reads.value(welcome.me.id));
    const QMap<QString, qint64> expected{{companyA, 5}, {companyB, 0}, {companyC, 4},
                                         {companyD, 1}, {companyE, 0}, {group, 3}};
    QCOMPARE(unread, expected);
}

void TestLocalServerDemo::seedingsShareNoIdentifier()
{
    LocalServerFixture first;
    LocalServerFixture second;
    // One set for conversations, messages and users of both servers, so an identifier may not
    // return even as one of another sort.
    QSet<QString> ids;
    for (const LocalServerFixture *f : {&first, &second}) {
        for (const Conversation &conversation : f->server->conversations()) {
            QVERIFY(!ids.contains(conversation.id));
            ids.insert(conversation.id);
            for (const ChatMessage &message : f->server->messages(conversation.id)) {
                // The client identifiers count too: the server recognises a repeated send by them.
                QVERIFY(!ids.contains(message.id) && !ids.contains(message.clientID));
                ids.insert(message.id);
                ids.insert(message.clientID);
            }
        }
        // The account map is keyed by user identifier.
        for (const QString &userID : f->server->accounts().keys()) {
            QVERIFY(!ids.contains(userID));
            ids.insert(userID);
        }
    }
}

void TestLocalServerDemo::seedingOperationsTrustTheirCaller()
{
    LocalServerFixture f(false);
    LocalServer &server = *f.server;
    const ClientCompany company = server.addCompany(u"Ditta"_s);
    QCOMPARE(company.createdAt, f.clock);
    const User author = server.addStaff(u"A"_s, u"A@Mixed.example"_s, u"pw"_s, false);
    // The address keeps its capitals.
    QCOMPARE(author.email, u"A@Mixed.example"_s);

    // The odd millisecond shows that the given time is stored to full precision.
    const QDateTime past = f.clock.addDays(-2).addMSecs(1);
    // Moving the clock separates two times: the message keeps the past moment it was given, while
    // its receipt step is logged at the present one.
    f.clock = f.clock.addSecs(30);
    // Takes the company, not a conversation, and stores the message in that company's direct
    // conversation. Unlike a send frame, it leaves the blanks around the text.
    const ChatMessage stored = *server.seedMessage(u"  testo non toccato "_s, author.id, company.id, past);
    QCOMPARE(stored.seq, 1);
    QCOMPARE(stored.sentAt, past);
    QCOMPARE(stored.text, u"  testo non toccato "_s);
    QCOMPARE(server.receiptLog().last().at, f.clock);
    // Nothing here limits a person to one reaction: the repeated x lists the author twice, and y
    // is added beside it. The react frame, by contrast, replaces a person's earlier reaction.
    server.addReaction(u"x"_s, author.id, company.id, 1);
    server.addReaction(u"x"_s, author.id, company.id, 1);
    server.addReaction(u"y"_s, author.id, company.id, 1);
    QCOMPARE(server.message(1, stored.conversationID)->reactions,
             (QList<Reaction>{{u"x"_s, {author.id, author.id}}, {u"y"_s, {author.id}}}));
    // The conversation keeps its own copy of the last message, and addReaction does not refresh
    // that copy.
    QVERIFY(server.conversations().value(stored.conversationID).lastMessage->reactions.isEmpty());
    // This one takes a conversation identifier and accepts a direct conversation as well, where
    // numbering goes on from 1 to 2.
    QCOMPARE(server.seedGroupMessage(u"nel diretto"_s, author.id, stored.conversationID, past)->seq, 2);
    // An unknown company yields an empty result and no message.
    QVERIFY(!server.seedMessage(u"x"_s, author.id, u"nessuna"_s, past));
    QVERIFY(!server.directConversation(u"nessuna"_s));
    server.setSimulatedOnline({});
    QVERIFY(server.simulatedOnline().isEmpty());
}

void TestLocalServerDemo::clientAloneIsAnsweredByStaff()
{
    // The second argument turns the simulated replies on.
    LocalServerFixture f(true, true);
    const int client = f.signIn(paolo);
    const QString conversationID = f.conversationID(companyA);
    const QString giulia = f.userID(admin);
    f.exchange(client, ClientFrame::send(SendRequest{u"m"_s, conversationID, u"C'è nessuno?"_s, {}}));
    // The counter rises when the reply is scheduled, before any of its steps has run.
    QCOMPARE(f.server->replyCounter(), 1);
    // A reply has one step waiting at a time; running it queues the next.
    QCOMPARE(f.steps.size(), 1);

    QCOMPARE(f.steps.first().delay, std::chrono::milliseconds(500));
    // Taken off the list before it runs, because the action appends its successor to the same
    // list.
    f.steps.takeFirst().action();
    QList<ServerFrame> seen = f.drain(client);
    QCOMPARE(LocalServerFixture::kinds(seen), QStringList{u"delivered"_s});
    // Delivered frames carry the same event type as read frames, so the kind alone tells them
    // apart. Paolo's message is number 6, after the 5 seeded ones.
    QCOMPARE(seen.first().get<ReadEvent>(), (ReadEvent{conversationID, giulia, 6}));

    QCOMPARE(f.steps.first().delay, std::chrono::milliseconds(900));
    f.steps.takeFirst().action();
    seen = f.drain(client);
    // One step sends both frames, so the pause for the answer begins with typing.
    QCOMPARE(LocalServerFixture::kinds(seen), (QStringList{u"read"_s, u"typing"_s}));
    QCOMPARE(seen.first().get<ReadEvent>(), (ReadEvent{conversationID, giulia, 6}));
    QCOMPARE(seen.last().get<TypingEvent>(), (TypingEvent{conversationID, giulia, true}));

    QCOMPARE(f.steps.first().delay, std::chrono::milliseconds(2000));
    f.steps.takeFirst().action();
    QVERIFY(f.steps.isEmpty());
    seen = f.drain(client);
    // The answer also moves its author's own read position, from 6 to 7, and the client is told of
    // it.
    QCOMPARE(LocalServerFixture::kinds(seen), (QStringList{u"message"_s, u"read"_s}));
    const ChatMessage reply = seen.first().get<MessageEvent>().message;
    QCOMPARE(reply.authorID, giulia);
    QCOMPARE(reply.seq, 7);
    // The counter stood at 0 when this reply was scheduled, so it uses the first line.
    QCOMPARE(reply.text, LocalServer::staffReplies().at(0));
    QVERIFY(!reply.replyToSeq && !reply.reply);
    QCOMPARE(seen.last().get<ReadEvent>(), (ReadEvent{conversationID, giulia, 7}));
    QCOMPARE(f.server->conversations().value(conversationID).reads.value(giulia), 7);
}

void TestLocalServerDemo::replierChoiceAndSharedCounter()
{
    LocalServerFixture f(true, true);
    const int staff = f.signIn(admin);
    // Company D's only client user answers staff, with the next line of the shared counter.
    f.server->scheduleAutoReply(ChatMessage{}, f.user(admin)); // no conversation: nothing
    QCOMPARE(f.server->replyCounter(), 0);
    f.exchange(staff, ClientFrame::send(SendRequest{u"m1"_s, f.conversationID(companyD), u"Controlliamo"_s, {}}));
    f.exchange(staff, ClientFrame::send(SendRequest{u"m2"_s, f.conversationID(companyE), u"Benvenuti"_s, {}}));
    // A repeated client identifier is acknowledged but stores nothing, so it must not start a
    // third reply.
    f.exchange(staff, ClientFrame::send(SendRequest{u"m2"_s, f.conversationID(companyE), u"Ripetuto"_s, {}}));
    QCOMPARE(f.server->replyCounter(), 2);
    f.runSteps();
    const QList<ServerFrame> seen = f.drain(staff);
    QList<ChatMessage> replies;
    // Delivered, read and typing frames arrive in between and are passed over.
    for (const ServerFrame &frame : seen) {
        if (frame.kind == ServerFrame::Kind::Message)
            replies.append(frame.get<MessageEvent>().message);
    }
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.first().authorID, f.userID(anna));
    QCOMPARE(replies.first().text, LocalServer::clientReplies().at(0));
    // Nobody but staff in E: Marco, same role, answers with the staff line at the counter.
    QCOMPARE(replies.last().authorID, f.userID(colleague));
    // The counter is shared by both lists: Anna's answer used 0, so the staff list starts here at
    // its second line.
    QCOMPARE(replies.last().text, LocalServer::staffReplies().at(1));
}

void TestLocalServerDemo::nobodyToReply()
{
    LocalServerFixture f(true, true);
    const int giulia = f.signIn(admin);
    // With Marco really connected, as Giulia is, E has no staff member left whom the server could
    // play.
    f.signIn(colleague);
    f.exchange(giulia, ClientFrame::send(SendRequest{u"m"_s, f.conversationID(companyE), u"Ci siete?"_s, {}}));
    QCOMPARE(f.server->replyCounter(), 0);
    QVERIFY(f.steps.isEmpty());

    // Giulia is free to answer here, but with replies turned off neither a step nor the counter
    // moves.
    LocalServerFixture quiet(true, false);
    const int peer = quiet.signIn(paolo);
    quiet.exchange(peer, ClientFrame::send(SendRequest{u"m"_s, quiet.conversationID(companyA), u"Ciao"_s, {}}));
    QVERIFY(quiet.steps.isEmpty());
    QCOMPARE(quiet.server->replyCounter(), 0);
}

void TestLocalServerDemo::secondMessageDuringAReply()
{
    LocalServerFixture f(true, true);
    const int client = f.signIn(paolo);
    const QString conversationID = f.conversationID(companyA);
    f.exchange(client, ClientFrame::send(SendRequest{u"m1"_s, conversationID, u"Uno"_s, {}}));
    f.steps.takeFirst().action(); // delivered 6
    f.steps.takeFirst().action(); // read 6, typing
    f.exchange(client, ClientFrame::send(SendRequest{u"m2"_s, conversationID, u"Due"_s, {}}));
    // Steps: the first reply's answer, the second reply's delivered.
    QCOMPARE(f.steps.size(), 2);
    // Run out of turn on purpose: the second reply reports delivery of message 7 while the first
    // has yet to answer.
    f.steps.takeLast().action();
    QCOMPARE(f.drain(client).last().get<ReadEvent>().seq, 7);
    f.steps.takeFirst().action(); // the first answer, seq 8: moves Giulia's read past 7
    QList<ServerFrame> seen = f.drain(client);
    QCOMPARE(LocalServerFixture::kinds(seen), (QStringList{u"message"_s, u"read"_s}));
    QCOMPARE(seen.last().get<ReadEvent>().seq, 8);
    f.steps.takeFirst().action(); // the second reply's read step moves nothing
    // Giulia's position is already 8, beyond the 7 this step would set, so no read frame goes out
    // and typing comes alone.
    QCOMPARE(LocalServerFixture::kinds(f.drain(client)), QStringList{u"typing"_s});
    f.runSteps();
    QCOMPARE(f.drain(client).first().get<MessageEvent>().message.seq, 9);

    // Message 7 is Paolo's second one. Giulia's read position passed it with her first answer,
    // whereas Marco never opened the conversation.
    const ReceiptsReply receipts =
        f.exchange(client, ClientFrame::receipts(ReceiptsRequest{u"q"_s, conversationID, 7})).first().get<ReceiptsReply>();
    for (const ReceiptEntry &entry : receipts.entries)
        QCOMPARE(entry.readAt.has_value(), entry.userID == f.userID(admin));
}

void TestLocalServerDemo::pendingReplyOutlivesTheDemonstration()
{
    LocalServerFixture f(true, true);
    const int client = f.signIn(paolo);
    const QString conversationID = f.conversationID(companyA);
    f.exchange(client, ClientFrame::send(SendRequest{u"m"_s, conversationID, u"Ciao"_s, {}}));
    // Watches the server without keeping it alive.
    const std::weak_ptr<LocalServer> weak = f.server;
    f.server->dropAllConnections();
    f.server.reset();
    // The waiting step owns a share of the server, so it outlives the fixture's pointer.
    QVERIFY(!weak.expired());
    f.runSteps();
    // Once the last step has run, nothing holds the server any longer.
    QVERIFY(weak.expired());
}

// The answer's pause is the one long enough for a coarse timer, which may end it 5 % early
// or late; the others are kept short.
void TestLocalServerDemo::replyRunsOnTimers()
{
    LocalServer::Options options;
    options.organization = u"Orvel"_s;
    options.autoReply = true;
    const std::chrono::milliseconds answer = LocalServer::ReplyDelays().answer;
    // In the order delivered, read, answer, the same order in which the stepped case met its
    // delays.
    options.replyDelays = {1ms, 1ms, answer};
    const std::shared_ptr<LocalServer> server = LocalServer::seeded(options);
    const auto [peer, frames] = server->connect();
    const auto arrivals = std::make_shared<Arrivals>();
    arrivals->clock.start();
    arrivals->pause = answer;
    // Started before the login, so that welcome is recorded too. The returned task is dropped on
    // purpose: a QCoro task runs at once and goes on without its handle.
    record(frames, arrivals);
    server->receive(ClientFrame::login(LoginRequest{paolo, DemoData::password(), LocalServerFixture::client()}), peer);
    const QString companyID = server->account(paolo)->user.clientID.value();
    server->receive(ClientFrame::send(SendRequest{u"m"_s, *server->directConversationID(companyID), u"Ciao"_s, {}}),
                    peer);

    // A plain event loop: QTRY's naps between its turns would hold the timers back.
    QTestEventLoop::instance().enterLoop(10);
    // Comes before the checks, because a failed one returns from the function at once.
    server->disconnect(peer);
    // The loop gives up after 10 seconds. Passing this check means check ended it, so the
    // reference dereferenced below has a value.
    QVERIFY(!QTestEventLoop::instance().timeout());
    // The indexes used below depend on this order: typing is at 4, the message at 5.
    QCOMPARE(arrivals->kinds, (QStringList{u"welcome"_s, u"ack"_s, u"delivered"_s, u"read"_s, u"typing"_s,
                                           u"message"_s, u"read"_s}));
    const auto milliseconds = [](std::chrono::nanoseconds length) {
        return QString::number(std::chrono::duration<double, std::milli>(length).count());
    };
    // Typing starts the pause, the message ends it.
    const std::chrono::nanoseconds pause = arrivals->at.at(5) - arrivals->at.at(4);
    // Positive when the message came after the reference, negative when it came before.
    const std::chrono::nanoseconds offReference = arrivals->at.at(5) - *arrivals->referenceAt;
    // The pause itself is just reported. On a busy machine 2035 ms against a reference at 2033 ms
    // passes, while a timer ending at 1900 ms against 2000 ms fails.
    QVERIFY2(std::chrono::abs(offReference) <= 10ms,
             qPrintable(u"the pause lasted %1 ms, %2 ms off the reference"_s.arg(milliseconds(pause),
                                                                              milliseconds(offReference))));
}

// Gives the program a core application without a GUI, whose event loop the timers need.
QTEST_GUILESS_MAIN(TestLocalServerDemo)
#include "tst_localserverdemo.moc"
