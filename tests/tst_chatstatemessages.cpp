/*
 * Checks the message side of ChatState by calling it directly, with no transport or store. Most
 * cases build a cache holding one run of sequence numbers in conversation "c", apply a single
 * message or a history page, and compare the run that remains. Two rules run through them: the
 * cached messages of a conversation have no holes, and the conversation's lastSeq may run ahead of
 * the cache. The difference between the two is what catchUpDirection turns into a request, while
 * historyStart tells neededHistory when nothing older is left to load.
 */
#include "ChatStateFixture.h"

#include "wire/ServerPayloads.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace ChatStateFixture;

namespace {

constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

// The conversation named here is that of the page. The messages carry their own, so a case can
// slip a stray one in.
HistoryPage page(const QList<ChatMessage> &messages, bool hasMore, const QString &conversationID = u"c"_s)
{
    return HistoryPage{u"req"_s, conversationID, messages, hasMore};
}

// Lists of no or one message count as a run, since the loop starts with the second.
bool isConsecutiveRun(const QList<ChatMessage> &messages)
{
    for (qsizetype i = 1; i < messages.size(); ++i) {
        if (messages.at(i).seq != messages.at(i - 1).seq + 1)
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data has filled in,
// and QFETCH reads the row's columns by name. Each run builds its own ChatState, so rows cannot
// influence one another.
class TestChatStateMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insert_data();
    void insert();
    void insertUpdatesConversationWhateverTheResult_data();
    void insertUpdatesConversationWhateverTheResult();
    void duplicateReplacesUnlessCachedIsNewer_data();
    void duplicateReplacesUnlessCachedIsNewer();
    void ownMessageConfirmsOutboxEntry_data();
    void ownMessageConfirmsOutboxEntry();
    void mixedInsertsKeepOneConsecutiveRun();
    void applyHistory_data();
    void applyHistory();
    void historyKeepsNewerCachedCopyAndSkipsOtherConversations();
    void historyConfirmsOwnOutboxEntries();
    void historyRaisesLastSeqOnlyFromItsNewestMessage();
    void catchUpDirection_data();
    void catchUpDirection();
    void neededHistory_data();
    void neededHistory();
    void messageLookup_data();
    void messageLookup();
    void extremeSequenceNumbers();
};

// The cache before the insert is first..last, and 1..0 stands for an empty one. Qt Test checks
// each value's type against its column at run time, hence the LL suffixes and the explicit
// QList<qint64>.
void TestChatStateMessages::insert_data()
{
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<QString>("conversationID");
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<InsertResult>("result");
    QTest::addColumn<QList<qint64>>("cached");

    QTest::newRow("first of empty at 1") << 1LL << 0LL << u"c"_s << 1LL << InsertResult::added() << QList<qint64>{1};
    // An empty cache has nothing to join, so any number may start the run.
    QTest::newRow("first of empty at 50") << 1LL << 0LL << u"c"_s << 50LL << InsertResult::added() << QList<qint64>{50};
    QTest::newRow("next") << 10LL << 12LL << u"c"_s << 13LL << InsertResult::added() << range(10, 13);
    // With 12 cached, 15 would leave 13 and 14 missing. It is not stored, and the result carries
    // 12, the number after which messages are missing.
    QTest::newRow("gap") << 10LL << 12LL << u"c"_s << 15LL << InsertResult::gap(12) << range(10, 12);
    QTest::newRow("gap of one missing") << 10LL << 12LL << u"c"_s << 14LL << InsertResult::gap(12) << range(10, 12);
    // 9 would join the run at its front, yet a single insert extends the cache only at its end.
    // Older messages come in through applyHistory.
    QTest::newRow("older") << 10LL << 12LL << u"c"_s << 9LL << InsertResult::older() << range(10, 12);
    QTest::newRow("duplicate inside") << 10LL << 12LL << u"c"_s << 11LL << InsertResult::duplicate() << range(10, 12);
    QTest::newRow("duplicate last") << 10LL << 12LL << u"c"_s << 12LL << InsertResult::duplicate() << range(10, 12);
    QTest::newRow("duplicate first") << 10LL << 12LL << u"c"_s << 10LL << InsertResult::duplicate() << range(10, 12);
    QTest::newRow("unknown conversation") << 10LL << 12LL << u"x"_s << 13LL << InsertResult::unknownConversation()
                                          << range(10, 12);
}

void TestChatStateMessages::insert()
{
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(QString, conversationID);
    QFETCH(qint64, seq);
    QFETCH(InsertResult, result);
    QFETCH(QList<qint64>, cached);

    ChatState state = stateWith(first, last);
    QCOMPARE(state.insert(message(conversationID, seq)), result);
    QCOMPARE(seqs(state.messagesIn(u"c"_s)), cached);
    // Looking up a missing key with operator[] would create an empty entry, so the refused
    // conversation must not appear in either map.
    QVERIFY(!state.messages.contains(u"x"_s));
    QVERIFY(!state.conversations.contains(u"x"_s));
}

void TestChatStateMessages::insertUpdatesConversationWhateverTheResult_data()
{
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<qint64>("lastSeq");
    QTest::addColumn<qint64>("lastMessageSeq");

    // Cache 10..12 with lastSeq 12 and lastMessage 12.
    QTest::newRow("added") << 13LL << 13LL << 13LL;
    // The cache refuses 15 after 12, but lastSeq and lastMessage still move to 15. That lead over
    // the cache is what shows later that messages are missing.
    QTest::newRow("gap") << 15LL << 15LL << 15LL;
    // An old message must not pull lastSeq or lastMessage back, so both stay at 12.
    QTest::newRow("older") << 9LL << 12LL << 12LL;
    QTest::newRow("duplicate") << 11LL << 12LL << 12LL;
}

void TestChatStateMessages::insertUpdatesConversationWhateverTheResult()
{
    QFETCH(qint64, seq);
    QFETCH(qint64, lastSeq);
    QFETCH(qint64, lastMessageSeq);

    ChatState state = stateWith(10, 12);
    state.conversations[u"c"_s].lastMessage = message(u"c"_s, 12);
    state.conversations[u"c"_s].reads.insert(otherID, 10);
    state.typing[u"c"_s].insert(otherID, at(12, 0, 6));
    state.typing[u"c"_s].insert(u"u3"_s, at(12, 0, 6));

    state.insert(message(u"c"_s, seq, otherID));

    const Conversation &c = state.conversations[u"c"_s];
    QCOMPARE(c.lastSeq, lastSeq);
    QCOMPARE(c.lastMessage->seq, lastMessageSeq);
    // Writing a message counts as having read up to it, but the mark never goes back: it starts at
    // 10, so 9 leaves it at 10 and 15 raises it to 15.
    QCOMPARE(c.reads.value(otherID), qMax<qint64>(10, seq));
    // No delivered mark was set above, so even the older message 9 becomes the author's first one.
    QCOMPARE(c.delivered.value(otherID), seq);
    // A message from someone ends that person's typing and leaves the other typist's entry alone.
    QCOMPARE(state.typing.value(u"c"_s).keys(), QList<QString>{u"u3"_s});

    // The last typist leaving takes the conversation's entry with it.
    state.insert(message(u"c"_s, 11, u"u3"_s));
    QVERIFY(!state.typing.contains(u"c"_s));
}

void TestChatStateMessages::duplicateReplacesUnlessCachedIsNewer_data()
{
    QTest::addColumn<qint64>("cachedRevision");
    QTest::addColumn<qint64>("incomingRevision");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("higher incoming") << 1LL << 2LL << true;
    // An equal revision replaces the cached copy too. Only a strictly newer cached one is kept.
    QTest::newRow("equal") << 2LL << 2LL << true;
    QTest::newRow("cached newer") << 3LL << 2LL << false;
}

void TestChatStateMessages::duplicateReplacesUnlessCachedIsNewer()
{
    QFETCH(qint64, cachedRevision);
    QFETCH(qint64, incomingRevision);
    QFETCH(bool, replaced);

    ChatState state = stateWith(10, 12);
    // The run starts at 10, so index 1 holds message 11, the one that arrives again below.
    state.messages[u"c"_s][1].revision = cachedRevision;
    ChatMessage incoming = message(u"c"_s, 11, otherID, incomingRevision);
    incoming.text = u"modificato"_s;

    QCOMPARE(state.insert(incoming), InsertResult::duplicate());
    // The answer is duplicate in all rows, so only the text tells whether the incoming copy was
    // taken.
    QCOMPARE(state.message(u"c"_s, 11)->text == u"modificato"_s, replaced);
    QCOMPARE(seqs(state.messagesIn(u"c"_s)), range(10, 12));
}

void TestChatStateMessages::ownMessageConfirmsOutboxEntry_data()
{
    QTest::addColumn<QString>("conversationID");
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<QString>("authorID");
    QTest::addColumn<bool>("confirmed");

    QTest::newRow("added") << u"c"_s << 13LL << meID << true;
    // 20 does not join the run and is not cached, but the server evidently has the message, so its
    // outbox entry must go or it would be sent again.
    QTest::newRow("gap") << u"c"_s << 20LL << meID << true;
    QTest::newRow("duplicate") << u"c"_s << 11LL << meID << true;
    QTest::newRow("older") << u"c"_s << 2LL << meID << true;
    QTest::newRow("unknown conversation") << u"x"_s << 13LL << meID << false;
    // The client ID matches the entry here as well. Without a check of the author, another
    // person's message could remove one that is still unsent.
    QTest::newRow("someone else's message") << u"c"_s << 13LL << otherID << false;
}

void TestChatStateMessages::ownMessageConfirmsOutboxEntry()
{
    QFETCH(QString, conversationID);
    QFETCH(qint64, seq);
    QFETCH(QString, authorID);
    QFETCH(bool, confirmed);

    ChatState state = stateWith(10, 12);
    // The matching entry stands between two others, so the comparison also shows that the rest
    // keep their order.
    state.outbox = {pending(u"a"_s), pending(u"sent"_s), pending(u"b"_s)};
    ChatMessage stored = message(conversationID, seq, authorID);
    stored.clientID = u"sent"_s;

    state.insert(stored);

    QList<QString> left;
    for (const PendingMessage &entry : state.outbox)
        left.append(entry.clientID);
    QCOMPARE(left, (confirmed ? QList<QString>{u"a"_s, u"b"_s} : QList<QString>{u"a"_s, u"sent"_s, u"b"_s}));
}

void TestChatStateMessages::mixedInsertsKeepOneConsecutiveRun()
{
    // Messages arriving out of order, repeated and with holes: whatever comes,
    // the cache stays one consecutive run, and every answer names what happened.
    ChatState state = stateWith(1, 0);
    // The fixed seed gives the same sequence in every run, so a failure can be repeated.
    QRandomGenerator random(7);
    qint64 newest = 0;
    for (int i = 0; i < 2000; ++i) {
        const QList<ChatMessage> before = state.messagesIn(u"c"_s);
        // The upper bound is exclusive, so the offset lies in -12..2. After a last message 20 that
        // means 8..22: 21 is added, 22 leaves a gap, and the rest are duplicates or older,
        // depending on where the run starts.
        const qint64 seq = before.isEmpty() ? 1 : before.constLast().seq + random.bounded(-12, 3);
        const InsertResult result = state.insert(message(u"c"_s, seq));
        const QList<ChatMessage> after = state.messagesIn(u"c"_s);
        QVERIFY(isConsecutiveRun(after));
        switch (result.kind()) {
        case InsertResult::Kind::Added:
            QCOMPARE(after.constLast().seq, seq);
            QCOMPARE(after.size(), before.size() + 1);
            break;
        case InsertResult::Kind::Gap:
            QCOMPARE(*result.gapAfter(), before.constLast().seq);
            QCOMPARE(after, before);
            break;
        default:
            // A duplicate may replace the cached copy, so only the sequence numbers are compared
            // here, while a gap must leave the messages entirely unchanged.
            QCOMPARE(seqs(after), seqs(before));
        }
        // Messages refused for a gap count as well, because lastSeq follows the highest number
        // seen and not the end of the cache.
        newest = qMax(newest, seq);
        QCOMPARE(state.conversations[u"c"_s].lastSeq, newest);
    }
}

void TestChatStateMessages::applyHistory_data()
{
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<std::optional<HistoryDirection>>("direction");
    QTest::addColumn<QList<qint64>>("pageSeqs");
    QTest::addColumn<bool>("hasMore");
    QTest::addColumn<QList<qint64>>("kept");
    QTest::addColumn<std::optional<qint64>>("historyStart");

    // The number is the edge the page was asked from: older(10) asks for what lies before 10,
    // newer(20) for what follows 20.
    const auto older = std::optional(HistoryDirection::older(10));
    const auto latest = std::optional(HistoryDirection::latest());
    const auto newer = std::optional(HistoryDirection::newer(20));

    // 9 joins 10, so the runs merge. With nothing more before the page, its first message is the
    // conversation's beginning.
    QTest::newRow("older joins, beginning reached")
        << 10LL << 20LL << older << range(1, 9) << false << range(1, 20) << std::optional<qint64>(1);
    QTest::newRow("older joins, more before") << 10LL << 20LL << older << range(5, 9) << true << range(5, 20)
                                              << std::optional<qint64>();
    // The page overlaps the run at 10..12. Those three are merged rather than doubled, and 3
    // becomes the beginning.
    QTest::newRow("older overlapping") << 10LL << 20LL << older << range(3, 12) << false << range(3, 20)
                                       << std::optional<qint64>(3);
    // A page that does not join proves nothing about 6..9: they stay loadable.
    QTest::newRow("older not joining") << 10LL << 20LL << older << range(1, 5) << false << range(10, 20)
                                       << std::optional<qint64>();
    // An empty page before 10, with nothing more to come, proves that 10 is the beginning.
    QTest::newRow("older empty at the run's start") << 10LL << 20LL << older << QList<qint64>{} << false
                                                    << range(10, 20) << std::optional<qint64>(10);
    // Here the empty page answers a request from 15, inside the run. It says nothing about what
    // lies before 10, so the beginning stays unknown.
    QTest::newRow("older empty elsewhere") << 10LL << 20LL << std::optional(HistoryDirection::older(15))
                                           << QList<qint64>{} << false << range(10, 20) << std::optional<qint64>();
    // 95 does not follow 20, and keeping both parts would leave a hole. The newest messages win,
    // and the old run can be loaded again.
    QTest::newRow("latest replaces a run it does not join")
        << 10LL << 20LL << latest << range(95, 100) << false << range(95, 100) << std::optional<qint64>(95);
    QTest::newRow("latest with more before") << 10LL << 20LL << latest << range(95, 100) << true << range(95, 100)
                                             << std::optional<qint64>();
    // A conversation without messages still gets a beginning, 1, so that nothing older is asked
    // for.
    QTest::newRow("latest empty without cache") << 1LL << 0LL << latest << QList<qint64>{} << false
                                                << QList<qint64>{} << std::optional<qint64>(1);
    QTest::newRow("latest into empty cache") << 1LL << 0LL << latest << range(1, 30) << false << range(1, 30)
                                             << std::optional<qint64>(1);
    // hasMore speaks of the direction asked for. After a newer page, false means that the end was
    // reached, so no beginning is recorded.
    QTest::newRow("newer joins") << 10LL << 20LL << newer << range(21, 25) << false << range(10, 25)
                                 << std::optional<qint64>();
    // 21 and 22 are missing between the run and the page, so the run is dropped in favour of the
    // newer messages.
    QTest::newRow("newer not joining") << 10LL << 20LL << newer << range(23, 25) << false << range(23, 25)
                                       << std::optional<qint64>();
}

void TestChatStateMessages::applyHistory()
{
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(std::optional<HistoryDirection>, direction);
    QFETCH(QList<qint64>, pageSeqs);
    QFETCH(bool, hasMore);
    QFETCH(QList<qint64>, kept);
    QFETCH(std::optional<qint64>, historyStart);

    ChatState state = stateWith(first, last, 100);
    QList<ChatMessage> messages;
    for (qint64 seq : pageSeqs)
        messages.append(message(u"c"_s, seq));

    state.applyHistory(page(messages, hasMore), *direction);

    QCOMPARE(seqs(state.messagesIn(u"c"_s)), kept);
    // An empty result must leave no entry at all, not one with an empty list.
    QCOMPARE(state.messages.contains(u"c"_s), !kept.isEmpty());
    // Presence is checked on its own because value() gives 0 for a missing key, which would look
    // like a number.
    QCOMPARE(state.historyStart.contains(u"c"_s), historyStart.has_value());
    if (historyStart)
        QCOMPARE(state.historyStart.value(u"c"_s), *historyStart);
}

void TestChatStateMessages::historyKeepsNewerCachedCopyAndSkipsOtherConversations()
{
    ChatState state = stateWith(10, 12);
    state.messages[u"c"_s][0].revision = 5;
    ChatMessage stale = message(u"c"_s, 10, otherID, 4);
    stale.text = u"vecchio"_s;
    ChatMessage fresher = message(u"c"_s, 11, otherID, 1);
    fresher.text = u"nuovo"_s;
    const ChatMessage stray = message(u"d"_s, 13);

    // The page joins at 9 and overlaps 10 and 11. The cached 10 has revision 5 against 4 and
    // stays, 11 is taken from the page, and the stray message is skipped for its own conversation
    // ID, although the page names "c".
    state.applyHistory(page({message(u"c"_s, 9), stale, fresher, stray}, true), HistoryDirection::older(10));

    QCOMPARE(seqs(state.messagesIn(u"c"_s)), range(9, 12));
    QCOMPARE(state.message(u"c"_s, 10)->revision, 5);
    QCOMPARE(state.message(u"c"_s, 11)->text, u"nuovo"_s);
    QVERIFY(!state.messages.contains(u"d"_s));
}

void TestChatStateMessages::historyConfirmsOwnOutboxEntries()
{
    ChatState state = stateWith(10, 12);
    state.outbox = {pending(u"a"_s), pending(u"mine"_s), pending(u"theirs"_s)};
    ChatMessage mine = message(u"c"_s, 13, meID);
    mine.clientID = u"mine"_s;
    ChatMessage theirs = message(u"c"_s, 14, otherID);
    theirs.clientID = u"theirs"_s;

    state.applyHistory(page({mine, theirs}, false), HistoryDirection::newer(12));

    // Only the entry confirmed by the user's own message goes. The other author's message carries
    // a matching client ID, but its entry stays.
    QCOMPARE(state.outbox.size(), 2);
    QCOMPARE(state.outbox.at(0).clientID, u"a"_s);
    QCOMPARE(state.outbox.at(1).clientID, u"theirs"_s);
}

void TestChatStateMessages::historyRaisesLastSeqOnlyFromItsNewestMessage()
{
    ChatState state = stateWith(10, 20, 20);
    state.conversations[u"c"_s].lastMessage = message(u"c"_s, 20);

    // 21..25 joins the cached 20, so the run becomes 10..25, and the page's last message lies
    // above the lastSeq of 20 and raises it.
    state.applyHistory(page(run(u"c"_s, 21, 25), true), HistoryDirection::newer(20));
    QCOMPARE(state.conversations[u"c"_s].lastSeq, 25);
    QCOMPARE(state.conversations[u"c"_s].lastMessage->seq, 25);

    // A newer copy of the last message already in the conversation survives the page.
    state.conversations[u"c"_s].lastMessage->revision = 9;
    state.applyHistory(page(run(u"c"_s, 24, 25), false), HistoryDirection::latest());
    QCOMPARE(state.conversations[u"c"_s].lastMessage->revision, 9);

    // A page ending below lastSeq leaves the conversation alone.
    state.conversations[u"c"_s].lastSeq = 40;
    state.applyHistory(page(run(u"c"_s, 1, 9), false), HistoryDirection::older(10));
    QCOMPARE(state.conversations[u"c"_s].lastSeq, 40);
    // 1..9 can join only because the run still began at 10: the latest page of 24..25 overlapped
    // it and so did not replace it.
    QCOMPARE(seqs(state.messagesIn(u"c"_s)), range(1, 25));
}

void TestChatStateMessages::catchUpDirection_data()
{
    QTest::addColumn<QString>("conversationID");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("lastSeq");
    QTest::addColumn<std::optional<HistoryDirection>>("direction");

    // 600 - 99 is 501, one more than is fetched as a continuation, so the newest page is loaded
    // instead. The next row, exactly 500 behind, still continues from the cache.
    QTest::newRow("501 behind") << u"c"_s << 99LL << 600LL << std::optional(HistoryDirection::latest());
    QTest::newRow("500 behind") << u"c"_s << 100LL << 600LL << std::optional(HistoryDirection::newer(100));
    QTest::newRow("1 behind") << u"c"_s << 599LL << 600LL << std::optional(HistoryDirection::newer(599));
    QTest::newRow("up to date") << u"c"_s << 600LL << 600LL << std::optional<HistoryDirection>();
    // The difference is negative here, which must count as up to date.
    QTest::newRow("cache beyond lastSeq") << u"c"_s << 610LL << 600LL << std::optional<HistoryDirection>();
    // A last of 0 builds the empty run 1..0. There is no cached message to continue from, so the
    // newest page is asked for.
    QTest::newRow("nothing cached") << u"c"_s << 0LL << 600LL << std::optional(HistoryDirection::latest());
    QTest::newRow("no messages on the server") << u"c"_s << 0LL << -1LL << std::optional<HistoryDirection>();
    QTest::newRow("unknown conversation") << u"x"_s << 10LL << 600LL << std::optional<HistoryDirection>();
}

void TestChatStateMessages::catchUpDirection()
{
    QFETCH(QString, conversationID);
    QFETCH(qint64, last);
    QFETCH(qint64, lastSeq);
    QFETCH(std::optional<HistoryDirection>, direction);

    ChatState state = stateWith(1, last);
    state.conversations[u"c"_s].lastSeq = lastSeq;
    QCOMPARE(state.catchUpDirection(conversationID), direction);
}

void TestChatStateMessages::neededHistory_data()
{
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("lastSeq");
    QTest::addColumn<std::optional<qint64>>("historyStart");
    QTest::addColumn<std::optional<HistoryDirection>>("direction");

    QTest::newRow("start unknown") << 10LL << 20LL << std::optional<qint64>() << std::optional(HistoryDirection::older(10));
    QTest::newRow("start reached") << 10LL << 20LL << std::optional<qint64>(10) << std::optional<HistoryDirection>();
    // Nothing is older than message 1, so the beginning is known even though historyStart was
    // never set.
    QTest::newRow("cache from 1") << 1LL << 20LL << std::optional<qint64>() << std::optional<HistoryDirection>();
    // With an empty cache lastSeq decides: 20 means there are messages to fetch, while 0 in the
    // next row means there are none.
    QTest::newRow("nothing cached") << 0LL << 20LL << std::optional<qint64>() << std::optional(HistoryDirection::latest());
    QTest::newRow("nothing anywhere") << 0LL << 0LL << std::optional<qint64>() << std::optional<HistoryDirection>();
}

void TestChatStateMessages::neededHistory()
{
    QFETCH(qint64, first);
    QFETCH(qint64, lastSeq);
    QFETCH(std::optional<qint64>, historyStart);
    QFETCH(std::optional<HistoryDirection>, direction);

    // A first of 0 stands for an empty cache, since 0..20 would be a run of its own.
    ChatState state = first > 0 ? stateWith(first, 20) : stateWith(1, 0);
    state.conversations[u"c"_s].lastSeq = lastSeq;
    if (historyStart)
        state.historyStart.insert(u"c"_s, *historyStart);
    QCOMPARE(state.neededHistory(u"c"_s), direction);
    // hasMoreHistory must agree with neededHistory in every row, or more history would be promised
    // with no request to load it.
    QCOMPARE(state.hasMoreHistory(u"c"_s), direction.has_value());
    QVERIFY(!state.neededHistory(u"x"_s));
}

void TestChatStateMessages::messageLookup_data()
{
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<bool>("found");

    QTest::newRow("first") << 10LL << true;
    QTest::newRow("last") << 20LL << true;
    QTest::newRow("below") << 9LL << false;
    QTest::newRow("beyond") << 21LL << false;
    // A position in the run worked out as seq - first would overflow for this number, so the range
    // has to be checked without that subtraction.
    QTest::newRow("far below") << int64Min << false;
    QTest::newRow("far beyond") << int64Max << false;
}

void TestChatStateMessages::messageLookup()
{
    QFETCH(qint64, seq);
    QFETCH(bool, found);

    const ChatState state = stateWith(10, 20);
    const std::optional<ChatMessage> held = state.message(u"c"_s, seq);
    QCOMPARE(held.has_value(), found);
    if (found)
        QCOMPARE(held->seq, seq);
    QVERIFY(!state.message(u"x"_s, 10));
}

void TestChatStateMessages::extremeSequenceNumbers()
{
    // Sequence numbers come from the server: nothing may overflow or index wrongly.
    ChatState state = stateWith(int64Max - 2, int64Max - 1);
    QCOMPARE(state.insert(message(u"c"_s, int64Max)), InsertResult::added());
    // The cache now ends at the largest qint64, where adding 1 to find the next expected number
    // would overflow. The smallest number must still be recognised as older.
    QCOMPARE(state.insert(message(u"c"_s, int64Min)), InsertResult::older());
    QCOMPARE(state.message(u"c"_s, int64Max)->seq, int64Max);
    QVERIFY(!state.message(u"c"_s, int64Min));
    QCOMPARE(state.catchUpDirection(u"c"_s), std::optional<HistoryDirection>());

    ChatState lowest = stateWith(int64Min, int64Min + 1);
    lowest.conversations[u"c"_s].lastSeq = int64Max;
    // From int64Min + 1 to int64Max the distance is 2^64 - 2, which does not fit a qint64. Wrapped
    // around it would be -2 and look up to date, while the right answer is the newest page.
    QCOMPARE(lowest.catchUpDirection(u"c"_s), std::optional(HistoryDirection::latest()));
    QCOMPARE(lowest.insert(message(u"c"_s, int64Max)), InsertResult::gap(int64Min + 1));
    QCOMPARE(lowest.insert(message(u"c"_s, int64Min + 2)), InsertResult::added());
    // The gap above raised lastSeq but cached nothing, so this lookup must find nothing, although
    // int64Max minus the run's first number would wrap to -1.
    QVERIFY(!lowest.message(u"c"_s, int64Max));
    QCOMPARE(lowest.message(u"c"_s, int64Min + 2)->seq, int64Min + 2);

    // The page does not join the run at the bottom of the range and replaces it. With nothing more
    // before it, its only message is also the beginning.
    lowest.applyHistory(page({message(u"c"_s, int64Max)}, false), HistoryDirection::latest());
    QCOMPARE(seqs(lowest.messagesIn(u"c"_s)), QList<qint64>{int64Max});
    QCOMPARE(lowest.historyStart.value(u"c"_s), int64Max);
}

QTEST_GUILESS_MAIN(TestChatStateMessages)
#include "tst_chatstatemessages.moc"
