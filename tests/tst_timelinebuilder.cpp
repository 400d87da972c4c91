// A timeline kept up to date change by change: after every update its entries are what
// a whole build makes of the same state, the changes it reports turn the entries before
// into the entries now, and a change touches only the entries it concerns.

#include "ChatStateFixture.h"
#include "state/Timeline.h"
#include "state/TimelineBuilder.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ChatStateFixture;


namespace {

const QString conversationID = u"c"_s;
const QString clientID = u"k1"_s;
const QString clientUserID = u"k1a"_s;
const QDateTime now = at(23, 0, 0);
// Two hours ahead of UTC on the May dates used here, so a day begins at 22:00 UTC.
const QTimeZone rome("Europe/Rome");

// As a list model follows them: runs removed from the end, runs inserted from the start,
// then the changed entries replaced. A changed entry is still the same row, with the
// same id: where one is not, nothing comes out.
QList<TimelineEntry> replayed(QList<TimelineEntry> entries, const TimelineBuilder::Changes &changes,
                              const QList<TimelineEntry> &now)
{
    // Removed runs are positions in the old list. Taking the last run first leaves the earlier
    // positions valid; from the front, removing entry 0 would shift a later run at 3 to 2.
    for (auto run = changes.removed.crbegin(); run != changes.removed.crend(); ++run)
        entries.remove(run->first, run->count);
    // Inserted and changed positions are those of the new list. In ascending order each entry
    // lands on its final place, because all that belongs before it is already there.
    for (const TimelineBuilder::Changes::Run &run : changes.inserted) {
        for (qsizetype at = run.first; at < run.first + run.count; ++at)
            entries.insert(at, now.at(at));
    }
    for (const qsizetype at : changes.changed) {
        // An empty list can't pass for the new one, which has at least the entry at this position,
        // so the caller's comparison fails.
        if (entries.at(at).id() != now.at(at).id())
            return {};
        entries[at] = now.at(at);
    }
    return entries;
}

// Adds up entries and not runs: a day separator inserted together with its message may be one run
// but counts as 2.
qsizetype counted(const QList<TimelineBuilder::Changes::Run> &runs)
{
    qsizetype count = 0;
    for (const TimelineBuilder::Changes::Run &run : runs)
        count += run.count;
    return count;
}

// Comparing this text first makes a failure print the identifiers of both lists; the comparison of
// the entries themselves only tells that they differ.
QString described(const QList<TimelineEntry> &entries)
{
    QStringList ids;
    for (const TimelineEntry &entry : entries)
        ids.append(entry.id());
    return ids.join(u' ');
}

// The direct conversation of company k1, seen by the staff member "me": its client
// user's receipts count for my messages.
ChatState base()
{
    ChatState state = stateWith(1, 0);
    state.users.insert(clientUserID, clientUser(clientUserID, u"Carla"_s, clientID));
    state.conversations[conversationID].clientID = clientID;
    return state;
}

// Only makes the message; the caller hands it to add() or to the state's insert().
// Acknowledgements overwrite the clientID with that of the outbox entry.
ChatMessage stored(qint64 seq, const QString &authorID, const QDateTime &sentAt)
{
    ChatMessage made = message(conversationID, seq, authorID);
    made.clientID = u"m%1"_s.arg(seq);
    made.sentAt = sentAt;
    return made;
}

// Appends at the end without sorting or looking for duplicates, and leaves the outbox alone, which
// is why the acknowledgements below go through insert() instead. lastSeq can only rise here.
void add(ChatState &state, const ChatMessage &made)
{
    state.messages[conversationID].append(made);
    Conversation &conversation = state.conversations[conversationID];
    conversation.lastSeq = std::max(conversation.lastSeq, made.seq);
}

// Seqs 1 to 8 on May 1st from 10:00, a minute apart: runs of the client, then mine,
// then the client again.
ChatState talk()
{
    ChatState state = base();
    const QStringList authors{clientUserID, clientUserID, meID, meID, clientUserID, meID, clientUserID, clientUserID};
    for (qint64 seq = 1; seq <= authors.size(); ++seq)
        add(state, stored(seq, authors.at(seq - 1), at(10, int(seq), 0)));
    // My rows are 3, 4 and 6. The read mark of 2 covers none of them and the delivery mark of 4
    // covers the first two, which leaves 6 merely sent; the receipt rows below count on this.
    state.conversations[conversationID].reads.insert(clientUserID, 2);
    state.conversations[conversationID].delivered.insert(clientUserID, 4);
    return state;
}

// A state to update to, and how many of its newest cached messages make rows.
struct Step {
    ChatState state;
    // Without a value all the cached messages make rows.
    std::optional<qsizetype> shown;
};

QList<Step> steps(std::initializer_list<ChatState> states)
{
    QList<Step> made;
    for (const ChatState &state : states)
        made.append({state, std::nullopt});
    return made;
}

} // namespace

// Makes the type usable as a test column. It has to stand at global scope, outside the unnamed
// namespace, and after Step is complete.
Q_DECLARE_METATYPE(QList<Step>)

class TestTimelineBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsEachChange_data();
    void followsEachChange();
    void followsRandomChanges();
};

void TestTimelineBuilder::followsEachChange_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<std::optional<qint64>>("lastReadSeq");
    // Whether the last update is expected to build everything anew; touched is then not compared
    // and is left empty.
    QTest::addColumn<bool>("rebuilt");
    // Entries of the last step: removed, inserted, changed in place.
    QTest::addColumn<QList<qsizetype>>("touched");

    const std::optional<qint64> none;
    const ChatState start = talk();
    // For the common case of one change to the starting talk, without a read position, which the
    // builder has to follow without a rebuild.
    const auto row = [&](const char *name, const ChatState &next, QList<qsizetype> touched) {
        QTest::newRow(name) << steps({start, next}) << none << false << touched;
    };

    // One minute after m8 and by the same author: the new row is inserted, and m8 changes because
    // it now continues into it.
    ChatState grouped = start;
    add(grouped, stored(9, clientUserID, at(10, 9, 0)));
    row("append within the grouping window", grouped, {0, 1, 1});

    // 23:30 UTC is 01:30 on May 2nd in Rome, so a day separator and the message come in, while m8
    // stays as it was.
    ChatState nextDay = start;
    add(nextDay, stored(9, clientUserID, at(23, 30, 0)));
    row("append across a day boundary of the zone", nextDay, {0, 2, 0});

    // m8 was sent at 10:08, exactly 300 s earlier, which is already outside the window; so m8
    // doesn't change.
    ChatState later = start;
    add(later, stored(9, clientUserID, at(10, 13, 0)));
    row("append outside the grouping window", later, {0, 1, 0});

    // The changed entry is m6 and not the neighbour m8: it gives up its status to the newer
    // message of mine.
    ChatState mine = start;
    add(mine, stored(9, meID, at(10, 9, 0)));
    row("append of my own from another device", mine, {0, 1, 1});

    ChatState edited = start;
    edited.messages[conversationID][4].text = u"corretto"_s;
    edited.messages[conversationID][4].editedAt = at(10, 20, 0);
    row("edit", edited, {0, 0, 1});

    // The reply is already in the first step, so the last one counts only what the deletion does:
    // seq 5 itself and seq 7, which quotes it.
    ChatState quoting = start;
    quoting.messages[conversationID][6].replyToSeq = 5;
    ChatState deleted = quoting;
    deleted.messages[conversationID][4].deletedAt = at(10, 20, 0);
    QTest::newRow("delete, and the quote of it")
        << steps({quoting, deleted}) << none << false << QList<qsizetype>{0, 0, 2};

    ChatState reacted = start;
    reacted.messages[conversationID][1].reactions = {Reaction{u"👍"_s, {meID}}};
    row("reaction", reacted, {0, 0, 1});

    // Rows 3, 4 and 6 all become read.
    ChatState read = start;
    read.conversations[conversationID].reads.insert(clientUserID, 6);
    row("read receipt: my rows up to it", read, {0, 0, 3});

    // Seqs 3 and 4 were delivered before, so only 6 changes.
    ChatState delivered = start;
    delivered.conversations[conversationID].delivered.insert(clientUserID, 8);
    row("delivery receipt: my rows up to it", delivered, {0, 0, 1});

    // The unread separator follows the lastReadSeq handed to update(), not the mark kept in the
    // conversation.
    ChatState myMark = start;
    myMark.conversations[conversationID].reads.insert(meID, 8);
    row("my own read mark: nothing", myMark, {0, 0, 0});

    ChatState elsewhere = start;
    elsewhere.conversations.insert(u"d"_s, conversation(u"d"_s, 1));
    elsewhere.messages.insert(u"d"_s, run(u"d"_s, 1, 1));
    row("another conversation: nothing", elsewhere, {0, 0, 0});

    // The inserted row is p1, and the changed one is m6, five minutes or less being no matter here
    // since m8, between them, is the client's.
    ChatState sending = start;
    sending.outbox.append(pending(u"p1"_s));
    sending.outbox[0].createdAt = at(10, 9, 0);
    row("send: its row, and my last stored row no longer shows its state", sending, {0, 1, 1});

    // Only the step from sending to failed is counted: p1 shows the failure, and m6 gets back the
    // status it lost in the step before.
    ChatState failing = sending;
    failing.markFailed(u"p1"_s, u"rifiutato"_s);
    QTest::newRow("failed send: its row, and my last stored row shows its state again")
        << steps({start, sending, failing}) << none << false << QList<qsizetype>{0, 0, 2};

    // The stored message takes over the clientID "p1", so the row keeps its identifier and is
    // replaced in place instead of being removed and inserted. m6 still shows no status, as seq 9
    // is now my newest stored message.
    ChatState acknowledged = sending;
    ChatMessage confirmed = stored(9, meID, at(10, 9, 5));
    confirmed.clientID = u"p1"_s;
    acknowledged.insert(confirmed);
    QTest::newRow("acknowledgement: the same entry, which shows the state")
        << steps({start, sending, acknowledged}) << none << false << QList<qsizetype>{0, 0, 1};

    ChatState recent = base();
    for (qint64 seq = 2; seq <= 8; ++seq)
        add(recent, start.messages.value(conversationID).at(seq - 1));
    // Brings over the receipts and lastSeq too, so the two steps differ only in whether seq 1 is
    // cached.
    recent.conversations[conversationID] = start.conversations.value(conversationID);
    QTest::newRow("history page above: the row below joins its group")
        << steps({recent, start}) << none << false << QList<qsizetype>{0, 1, 1};

    // From eight rows to the newest five: m1, m2 and m3 go. m4 is now first but is mine, so it has
    // no author to start showing, and the day separator stays.
    QTest::newRow("fewer rows shown")
        << QList<Step>{{start, std::nullopt}, {start, 5}} << none << false << QList<qsizetype>{3, 0, 0};
    // m1 comes in under the day separator, and m2 no longer shows its author because it joins the
    // group of m1.
    QTest::newRow("more rows shown")
        << QList<Step>{{start, 7}, {start, std::nullopt}} << none << false << QList<qsizetype>{0, 1, 1};
    // The rows go from m5 to m8 over to m6 to m9: m5 is removed, m9 inserted, and m8 changes
    // because it continues into m9.
    QTest::newRow("an arrival slides the rows shown")
        << QList<Step>{{start, 4}, {grouped, 4}} << none << false << QList<qsizetype>{1, 1, 1};

    // With the mark at 6 the separator goes from 2 to 3, and m8 now continues into the new row:
    // two changes beside the insertion.
    ChatState unread = start;
    add(unread, stored(9, clientUserID, at(10, 9, 0)));
    QTest::newRow("an arrival after the unread separator counts in it")
        << steps({start, unread}) << std::optional<qint64>(6) << false << QList<qsizetype>{0, 1, 2};

    // What is built anew, and still right.
    ChatState two = start;
    two.outbox = {pending(u"p1"_s), pending(u"p2"_s)};
    two.outbox[0].createdAt = at(10, 9, 0);
    two.outbox[1].createdAt = at(10, 10, 0);
    // p2 is confirmed while p1 is still queued. Stored rows precede outbox rows, so p2 would have
    // to move above p1, and the builder starts over instead.
    ChatState secondFirst = two;
    ChatMessage confirmsSecond = stored(9, meID, at(10, 10, 5));
    confirmsSecond.clientID = u"p2"_s;
    secondFirst.insert(confirmsSecond);
    QTest::newRow("acknowledgements out of order") << steps({two, secondFirst}) << none << true << QList<qsizetype>();

    // The message is appended last but dated April 30th, so the days no longer run forward.
    ChatState skewed = start;
    add(skewed, stored(9, clientUserID, at(9, 0, 0).addDays(-1)));
    QTest::newRow("back to a day already shown") << steps({start, skewed}) << none << true << QList<qsizetype>();

    // Two rows claim "m8", so one needs a suffixed identifier, and that is left to a whole build.
    ChatState reused = start;
    ChatMessage again = stored(9, clientUserID, at(10, 9, 0));
    again.clientID = u"m8"_s;
    add(reused, again);
    QTest::newRow("a client identifier used twice") << steps({start, reused}) << none << true << QList<qsizetype>();
}

void TestTimelineBuilder::followsEachChange()
{
    QFETCH(QList<Step>, steps);
    QFETCH(std::optional<qint64>, lastReadSeq);
    QFETCH(bool, rebuilt);
    QFETCH(QList<qsizetype>, touched);

    TimelineBuilder builder;
    // A fresh builder has nothing to compare with, so its first update must report a rebuild.
    QVERIFY(builder.update(steps.first().state, conversationID, lastReadSeq, now, rome, steps.first().shown).rebuilt);
    for (qsizetype i = 1; i < steps.size(); ++i) {
        const Step &step = steps.at(i);
        // Kept before update() replaces the entries, as the starting point for replaying the
        // changes.
        const QList<TimelineEntry> before = builder.entries();
        const TimelineBuilder::Changes changes =
            builder.update(step.state, conversationID, lastReadSeq, now, rome, step.shown);
        const QList<TimelineEntry> whole = timeline(step.state, conversationID, lastReadSeq, now, rome, step.shown);
        QCOMPARE(described(builder.entries()), described(whole));
        QVERIFY(builder.entries() == whole);
        // Steps in between are compared as entries only; the reported changes are looked at for
        // the last step.
        if (i + 1 < steps.size())
            continue;
        QCOMPARE(changes.rebuilt, rebuilt);
        if (rebuilt)
            continue;
        QCOMPARE(described(replayed(before, changes, whole)), described(whole));
        QVERIFY(replayed(before, changes, whole) == whole);
        // The extra parentheses keep the commas within the braces from being taken as separators
        // of macro arguments.
        QCOMPARE((QList<qsizetype>{counted(changes.removed), counted(changes.inserted), changes.changed.size()}),
                 touched);
    }
}

// Random changes of every kind, from a fixed seed: the builder always agrees with a
// whole build, and its changes always lead there.
void TestTimelineBuilder::followsRandomChanges()
{
    // The fixed seed gives the same sequence in every run, so the round number in a failure
    // message is enough to reach it again.
    QRandomGenerator random(20240501);
    ChatState state = talk();
    TimelineBuilder builder;
    std::optional<qint64> lastReadSeq;
    std::optional<qsizetype> shown;
    // Counts the rounds that came without a rebuild. Without the check on it at the end, a builder
    // that started over each time would pass.
    qsizetype followed = 0;
    qint64 nextSeq = 9;
    // Only moves forward, so new messages and outbox entries are dated no earlier than those
    // before them.
    QDateTime clock = at(10, 9, 0);
    // Raising the count to 1 keeps the upper bound positive; the callers check for an empty list
    // before they use the index.
    const auto pick = [&](qsizetype count) { return qsizetype(random.bounded(int(std::max<qsizetype>(count, 1)))); };
    for (int round = 0; round < 3000; ++round) {
        // Fetched anew in each round, as the entry may have been removed from the map at the end
        // of the one before. The subscript creates it again when it is absent.
        QList<ChatMessage> &cached = state.messages[conversationID];
        Conversation &conversation = state.conversations[conversationID];
        switch (random.bounded(14)) {
        case 0:
        case 1:
        case 2: {
            // Three times in four the step is under 400 s, which falls on both sides of the 300 s
            // window; otherwise it is up to about five and a half hours, which brings in new days.
            clock = clock.addSecs(random.bounded(4) == 0 ? random.bounded(20000) : random.bounded(400));
            state.insert(stored(nextSeq++, random.bounded(2) ? clientUserID : meID, clock));
            break;
        }
        case 3:
            if (!cached.isEmpty())
                cached[pick(cached.size())].text = u"modificato %1"_s.arg(round);
            break;
        case 4:
            if (!cached.isEmpty())
                cached[pick(cached.size())].deletedAt = clock;
            break;
        case 5:
            if (!cached.isEmpty())
                cached[pick(cached.size())].reactions = {Reaction{u"👍"_s, {meID}}};
            break;
        case 6:
            // The mark lies 0 to 3 below lastSeq and replaces the old one, so it may also go back.
            conversation.reads.insert(clientUserID, conversation.lastSeq - random.bounded(4));
            break;
        case 7:
            conversation.delivered.insert(clientUserID, conversation.lastSeq - random.bounded(3));
            break;
        case 8: {
            clock = clock.addSecs(random.bounded(200));
            PendingMessage made = pending(u"p%1"_s.arg(round));
            made.createdAt = clock;
            // One entry in three replies to a cached message; the quoted one may be dropped from
            // the cache in a later round.
            if (random.bounded(3) == 0 && !cached.isEmpty())
                made.replyToSeq = cached.at(pick(cached.size())).seq;
            state.outbox.append(made);
            break;
        }
        case 9:
            if (!state.outbox.isEmpty()) {
                // Four times in five or more the oldest entry is confirmed; the other picks may
                // confirm them out of order.
                const PendingMessage &sent = state.outbox.at(random.bounded(5) == 0 ? pick(state.outbox.size()) : 0);
                clock = clock.addSecs(1);
                ChatMessage confirmed = stored(nextSeq++, meID, clock);
                confirmed.clientID = sent.clientID;
                confirmed.text = sent.text;
                state.insert(confirmed);
            }
            break;
        case 10:
            if (!state.outbox.isEmpty())
                state.markFailed(state.outbox.at(pick(state.outbox.size())).clientID, u"rifiutato"_s);
            break;
        case 11:
            // Drops at most two of the oldest from at least four, so two or more stay cached.
            if (cached.size() > 3)
                cached.remove(0, random.bounded(3));
            break;
        case 12:
            // No limit in one case of three, otherwise the newest 2 to 11.
            shown = random.bounded(3) == 0 ? std::nullopt : std::optional<qsizetype>(2 + random.bounded(10));
            break;
        default:
            // The read position moves rarely, in one out of eight of these rounds.
            if (random.bounded(8) == 0)
                lastReadSeq = random.bounded(2) ? std::nullopt : std::optional<qint64>(conversation.lastSeq - 2);
            clock = clock.addSecs(random.bounded(60));
        }
        // Undoes the empty list that the subscript above may have created, so that the state has
        // no entry for a conversation without messages.
        if (state.messages.value(conversationID).isEmpty())
            state.messages.remove(conversationID);

        const QList<TimelineEntry> before = builder.entries();
        // Up to two days past the clock and drawn anew each round, so it may also go back;
        // messages cross the 24 hour edit window in both directions.
        const QDateTime moment = clock.addSecs(random.bounded(86400 * 2));
        const TimelineBuilder::Changes changes = builder.update(state, conversationID, lastReadSeq, moment, rome, shown);
        const QList<TimelineEntry> whole = timeline(state, conversationID, lastReadSeq, moment, rome, shown);
        QVERIFY2(builder.entries() == whole, qPrintable(u"round %1: %2"_s.arg(round).arg(described(whole))));
        // After a rebuild the reported changes are not replayed; the entries were compared
        // already.
        if (!changes.rebuilt) {
            ++followed;
            QVERIFY2(replayed(before, changes, whole) == whole, qPrintable(u"round %1"_s.arg(round)));
        }
    }
    // Half the changes are followed; the rest come while an outbox entry or a clock
    // jump takes the rows back to a day already shown, or a read position moves.
    QVERIFY2(followed > 1000, qPrintable(QString::number(followed)));
}

QTEST_GUILESS_MAIN(TestTimelineBuilder)
#include "tst_timelinebuilder.moc"
