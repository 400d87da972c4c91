/*
 * Runs timeline() over small hand-made states and compares the entries it returns: day separators,
 * the unread separator, and message rows from both the cache and the outbox. A state is chained
 * together with Scenario, then changed in place where the chain has no call for a field.
 * timelineOf() builds the entries at a fixed moment, and layout() or rowsOf() cuts them down to
 * what a test compares. Where a test has a slot of the same name ending in _data, that slot fills
 * its table first, and the column names and types there must match the QFETCH lines of the test.
 */
#include "ChatStateFixture.h"
#include "state/Timeline.h"

#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ChatStateFixture;

namespace {

// A second author besides otherID, so that two neighbouring rows can both come from other people
// and still differ in author.
const QString u3 = u"u3"_s;

// Conversation "c" seen by "me", with the users "u2" and "u3". Stored message n has
// the client identifier "m<n>"; outbox entries are named by the test.
class Scenario
{
public:
    Scenario()
        : m_state(stateWith(1, 0))
    {
        m_state.users.insert(u3, user(u3));
    }

    // Messages are appended unsorted and lastSeq takes the seq of the latest call, so a chain has
    // to add its seqs in ascending order. The times may go back, and one row of ids_data() relies
    // on that.
    Scenario &stored(qint64 seq, const QString &authorID, const QDateTime &sentAt)
    {
        ChatMessage made = message(u"c"_s, seq, authorID);
        // Replaces whatever identifier message() gave, because the expected rows are written as
        // "m1", "m2" and so on.
        made.clientID = u"m%1"_s.arg(seq);
        made.sentAt = sentAt;
        m_state.messages[u"c"_s].append(made);
        m_state.conversations[u"c"_s].lastSeq = seq;
        return *this;
    }

    // Entries keep the order of the calls, whatever their createdAt. Without a failure the entry
    // counts as still being sent; with one it is failed and carries that text.
    Scenario &queued(const QString &clientID, const QDateTime &createdAt,
                     const std::optional<QString> &failure = std::nullopt)
    {
        PendingMessage made = pending(clientID);
        made.createdAt = createdAt;
        made.failure = failure;
        m_state.outbox.append(made);
        return *this;
    }

    // Lets a finished chain initialise a ChatState directly. The table rows still spell out
    // ChatState(...), because operator<< of the test data deduces its type from the argument and
    // would otherwise store a Scenario.
    operator ChatState() const { return m_state; }

private:
    ChatState m_state;
};

// Noon by default, which keeps the instant well away from both ends of its UTC day.
QDateTime utcDate(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC);
}

// One word per entry: "day", "new <count>", or a row's id and its drawing flags:
// a = shows the author, c = continues into the next row, s = shows the status.
QStringList layout(const QList<TimelineEntry> &entries)
{
    QStringList words;
    for (const TimelineEntry &entry : entries) {
        if (entry.asDay()) {
            words.append(u"day"_s);
        } else if (const auto *unread = entry.asUnread()) {
            words.append(u"new %1"_s.arg(unread->count));
        } else {
            // An entry that is neither a day nor an unread separator is taken to be a message and
            // dereferenced unchecked, so a further kind of entry would need its own branch before
            // this one.
            const TimelineMessage &row = *entry.asMessage();
            QString flags;
            flags += row.showsAuthor ? u"a"_s : QString();
            flags += row.continues ? u"c"_s : QString();
            flags += row.showsStatus ? u"s"_s : QString();
            // The dash keeps a row without flags visible as such: "m8 -" rather than a bare "m8".
            words.append(row.id + u' ' + (flags.isEmpty() ? u"-"_s : flags));
        }
    }
    return words;
}

// With the separators dropped, an index counts messages only: the first message is at 0 even
// though a day entry stands before it.
QList<TimelineMessage> rowsOf(const QList<TimelineEntry> &entries)
{
    QList<TimelineMessage> rows;
    for (const TimelineEntry &entry : entries) {
        if (const auto *row = entry.asMessage())
            rows.append(*row);
    }
    return rows;
}

// The moment handed over as now is 23:00, later than the messages in the tests that go through
// here. The edit window depends on it, so editWindow() calls timeline() itself.
QList<TimelineEntry> timelineOf(const ChatState &state, std::optional<qint64> lastReadSeq = std::nullopt,
                                const QTimeZone &zone = QTimeZone::utc())
{
    return timeline(state, u"c"_s, lastReadSeq, at(23, 0, 0), zone);
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared; those ending in _data
// are not tests but are called before the slot they are named after.
class TestTimeline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyConversation();
    void layout_data();
    void layout();
    void rowFields();
    void editWindow_data();
    void editWindow();
    void quotes_data();
    void quotes();
    void ids_data();
    void ids();
};

void TestTimeline::emptyConversation()
{
    const ChatState state = Scenario();
    QCOMPARE(timelineOf(state), QList<TimelineEntry>());
    // A conversation the state does not know gives an empty list too, even with a read position:
    // no lone separator comes out.
    QCOMPARE(timeline(state, u"unknown"_s, 0, at(12, 0, 0), QTimeZone::utc()), QList<TimelineEntry>());
}

void TestTimeline::layout_data()
{
    QTest::addColumn<ChatState>("state");
    QTest::addColumn<std::optional<qint64>>("lastReadSeq");
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<QStringList>("expected");

    // A typed empty optional, since the stored type has to be the one declared for the column; a
    // bare std::nullopt would be of another type.
    const std::optional<qint64> none;
    const QTimeZone utc = QTimeZone::utc();

    // Both rows are mine and 60 s apart, so p1 continues into p2, and neither shows an author.
    // Outbox rows show their status whether sending or failed.
    QTest::newRow("only outbox")
        << ChatState(Scenario().queued(u"p1"_s, at(11, 0, 0)).queued(u"p2"_s, at(11, 1, 0), u"rifiutato"_s)) << none
        << utc << QStringList{u"day"_s, u"p1 cs"_s, u"p2 s"_s};
    // The rows are 600 s apart, so no grouping mixes with the rule tested here and m1 is left
    // without flags.
    QTest::newRow("a newer own message still sending hides the status")
        << ChatState(Scenario().stored(1, meID, at(10, 0, 0)).queued(u"p1"_s, at(10, 10, 0))) << none << utc
        << QStringList{u"day"_s, u"m1 -"_s, u"p1 s"_s};
    QTest::newRow("a failed one does not")
        << ChatState(Scenario().stored(1, meID, at(10, 0, 0)).queued(u"p1"_s, at(10, 10, 0), u"no"_s)) << none
        << utc << QStringList{u"day"_s, u"m1 s"_s, u"p1 s"_s};
    // m3 is newer but not mine, so it takes nothing from m2; m1 loses its status to m2, which is
    // also mine and stored.
    QTest::newRow("only the newest own stored message, whatever follows")
        << ChatState(Scenario()
                         .stored(1, meID, at(10, 0, 0))
                         .stored(2, meID, at(10, 10, 0))
                         .stored(3, otherID, at(10, 20, 0)))
        << none << utc << QStringList{u"day"_s, u"m1 -"_s, u"m2 s"_s, u"m3 a"_s};
    // Above the mark of 5 stand 6, 7, 8 and 9; 8 is mine, which leaves a count of 3. m8 shows no
    // status because p1 is still being sent.
    QTest::newRow("unread: before the first other message after the mark, own rows not counted")
        << ChatState(Scenario()
                         .stored(6, otherID, at(10, 0, 0))
                         .stored(7, otherID, at(10, 1, 0))
                         .stored(8, meID, at(10, 2, 0))
                         .stored(9, u3, at(10, 3, 0))
                         .queued(u"p1"_s, at(10, 4, 0)))
        << std::optional<qint64>(5) << utc
        << QStringList{u"day"_s, u"new 3"_s, u"m6 ac"_s, u"m7 -"_s, u"m8 -"_s, u"m9 a"_s, u"p1 s"_s};
    // Seq 8 is above the mark of 6 but is mine, so nothing is unread and no separator appears.
    QTest::newRow("unread: mark at or above every other message")
        << ChatState(Scenario().stored(6, otherID, at(10, 0, 0)).stored(8, meID, at(10, 2, 0)))
        << std::optional<qint64>(6) << utc << QStringList{u"day"_s, u"m6 a"_s, u"m8 s"_s};
    // The two rows are 60 s apart and by one author, so they would group; with the separator
    // between them m5 does not continue and m6 shows its author again.
    QTest::newRow("the row before the unread separator never continues")
        << ChatState(Scenario().stored(5, otherID, at(10, 0, 0)).stored(6, otherID, at(10, 1, 0)))
        << std::optional<qint64>(5) << utc << QStringList{u"day"_s, u"m5 a"_s, u"new 1"_s, u"m6 a"_s};
    // The gap is 299.999 s. The limit itself is excluded, as the next row shows with a gap of
    // exactly 300 s.
    QTest::newRow("grouped just under 300 s")
        << ChatState(Scenario().stored(1, otherID, at(10, 0, 0)).stored(2, otherID, at(10, 4, 59, 999))) << none
        << utc << QStringList{u"day"_s, u"m1 ac"_s, u"m2 -"_s};
    QTest::newRow("not grouped at exactly 300 s")
        << ChatState(Scenario().stored(1, otherID, at(10, 0, 0)).stored(2, otherID, at(10, 5, 0))) << none << utc
        << QStringList{u"day"_s, u"m1 a"_s, u"m2 a"_s};
    QTest::newRow("another author breaks the group")
        << ChatState(Scenario().stored(1, otherID, at(10, 0, 0)).stored(2, u3, at(10, 0, 1))) << none << utc
        << QStringList{u"day"_s, u"m1 a"_s, u"m2 a"_s};
    QTest::newRow("own rows group without showing the author")
        << ChatState(Scenario().stored(1, meID, at(10, 0, 0)).stored(2, meID, at(10, 1, 0))) << none << utc
        << QStringList{u"day"_s, u"m1 c"_s, u"m2 s"_s};
    // 22:00 UTC is midnight at UTC+2.
    QTest::newRow("midnight of the zone splits a group")
        << ChatState(Scenario().stored(1, otherID, at(21, 59, 59)).stored(2, otherID, at(22, 0, 1))) << none
        << QTimeZone(2 * 3600) << QStringList{u"day"_s, u"m1 a"_s, u"day"_s, u"m2 a"_s};
    // The counterpart of the row above: the instants are 2 s apart, so only the zone decides
    // between one group and two days.
    QTest::newRow("the same instants in UTC are one day")
        << ChatState(Scenario().stored(1, otherID, at(21, 59, 59)).stored(2, otherID, at(22, 0, 1))) << none << utc
        << QStringList{u"day"_s, u"m1 ac"_s, u"m2 -"_s};
    // Stored rows come before outbox rows whatever their times. Here p1 is 300 s earlier than m1,
    // a gap of -300 s, which counts as within the window; comparing the absolute distance would
    // split the group.
    QTest::newRow("an outbox row older than the stored one still joins it")
        << ChatState(Scenario().stored(1, meID, at(10, 5, 0)).queued(u"p1"_s, at(10, 0, 0))) << none << utc
        << QStringList{u"day"_s, u"m1 c"_s, u"p1 s"_s};
}

void TestTimeline::layout()
{
    QFETCH(ChatState, state);
    QFETCH(std::optional<qint64>, lastReadSeq);
    QFETCH(QTimeZone, zone);
    QFETCH(QStringList, expected);

    // The :: is needed: inside this class a plain layout would find the slot itself and not the
    // helper above.
    QCOMPARE(::layout(timelineOf(state, lastReadSeq, zone)), expected);
}

void TestTimeline::rowFields()
{
    // The rows come out as m1, m2, m3, p1, p2, and the indices below follow that order.
    ChatState state = Scenario()
                          .stored(1, otherID, at(10, 0, 0))
                          .stored(2, meID, at(10, 1, 0))
                          .stored(3, meID, at(10, 2, 0))
                          .queued(u"p1"_s, at(10, 3, 0))
                          .queued(u"p2"_s, at(10, 4, 0), u"rifiutato"_s);
    state.messages[u"c"_s][1].editedAt = at(10, 1, 30);
    state.messages[u"c"_s][2].editedAt = at(10, 2, 30);
    // m3 is both edited and deleted. Deletion wins: the row is expected to be deleted and not
    // edited.
    state.messages[u"c"_s][2].deletedAt = at(10, 2, 40);
    // Direct conversation of company k1, whose one user has read up to 2.
    User client = user(u"k1a"_s, u"k1a"_s, Role::Client);
    client.clientID = u"k1"_s;
    state.users.insert(client.id, client);
    state.conversations[u"c"_s].clientID = u"k1"_s;
    // The mark covers seq 2 but not 3, so of my two stored messages one is read and the other only
    // sent.
    state.conversations[u"c"_s].reads.insert(client.id, 2);

    QList<TimelineMessage> rows = rowsOf(timelineOf(state));
    QCOMPARE(rows.size(), 5);
    // This reference and the two after it point into rows, which is assigned anew further down;
    // from there on the rows are reached by index.
    const TimelineMessage &others = rows[0];
    QCOMPARE(others.delivery, Delivery::sent());
    // A message by somebody else can't be changed, whatever its age.
    QVERIFY(!others.isMine && !others.canChange);
    const TimelineMessage &edited = rows[1];
    QCOMPARE(edited.delivery, Delivery::read());
    // No status here, because m3 is a newer stored message of mine.
    QVERIFY(edited.isMine && edited.isEdited && !edited.isDeleted && !edited.showsStatus);
    const TimelineMessage &deleted = rows[2];
    QCOMPARE(deleted.delivery, Delivery::sent());
    QVERIFY(deleted.isDeleted && !deleted.isEdited && !deleted.canChange);
    QVERIFY(!deleted.showsStatus); // p1 is still being sent
    for (const TimelineMessage &queued : {rows[3], rows[4]}) {
        QCOMPARE(queued.authorID, meID);
        // An outbox row has no seq of its own yet and carries 0.
        QCOMPARE(queued.seq, qint64(0));
        QVERIFY(queued.isMine && queued.showsStatus && !queued.canChange);
        QCOMPARE(queued.clientID, queued.id);
    }
    QCOMPARE(rows[3].delivery, Delivery::sending());
    QCOMPARE(rows[4].delivery, Delivery::failed(u"rifiutato"_s));

    // Without p1 only a failed entry follows, which does not hide the state; the
    // newest own stored message shows it although it is deleted.
    state.outbox.removeFirst();
    // Four rows are left, m1, m2, m3 and p2, so index 3 now means p2 and not p1.
    rows = rowsOf(timelineOf(state));
    QVERIFY(rows[2].showsStatus && !rows[1].showsStatus);

    // Without a current user no row is mine: m2 falls back from read to sent although the mark at
    // 2 is still there, and the outbox row has an empty author.
    state.me.reset();
    rows = rowsOf(timelineOf(state));
    QCOMPARE(rows[1].delivery, Delivery::sent());
    QVERIFY(!rows[1].isMine);
    QCOMPARE(rows[3].authorID, QString());
}

void TestTimeline::editWindow_data()
{
    QTest::addColumn<qint64>("ageMSecs");
    QTest::addColumn<bool>("canChange");

    // The limit is excluded: at 86400000 ms the message can no longer be changed, at 86399999 ms
    // it still can.
    QTest::newRow("exactly 86400 s") << qint64(86400000) << false;
    QTest::newRow("1 ms less") << qint64(86399999) << true;
}

void TestTimeline::editWindow()
{
    QFETCH(qint64, ageMSecs);
    QFETCH(bool, canChange);

    const QDateTime now = at(12, 0, 0);
    // The age is taken off now, so the first row of the table sends its message at 12:00 on the
    // day before.
    const ChatState state = Scenario().stored(1, meID, now.addMSecs(-ageMSecs));
    QCOMPARE(rowsOf(timeline(state, u"c"_s, std::nullopt, now, QTimeZone::utc())).at(0).canChange, canChange);
}

void TestTimeline::quotes_data()
{
    QTest::addColumn<bool>("fromOutbox");
    QTest::addColumn<qint64>("replyToSeq");
    QTest::addColumn<std::optional<QuotedMessage>>("expected");

    // Seqs 3 and 4 are cached; 3 is by "u2" and deleted; the stored reply's snapshot is of seq 1.
    const QuotedMessage cachedDeleted{3, otherID, u"testo 3"_s, true};
    const QuotedMessage snapshot{1, u3, u"istantanea"_s, false};
    // The stored reply carries the snapshot of seq 1 in this row as well, so the expected seq 3
    // proves that the cached message is preferred to the snapshot.
    QTest::newRow("stored, quoted message cached") << false << qint64(3) << std::optional(cachedDeleted);
    QTest::newRow("stored, quoted message not cached") << false << qint64(1) << std::optional(snapshot);
    QTest::newRow("outbox, quoted message cached") << true << qint64(3) << std::optional(cachedDeleted);
    // An outbox entry has no snapshot to fall back on, so the row has no quote at all.
    QTest::newRow("outbox, quoted message not cached") << true << qint64(1) << std::optional<QuotedMessage>();
}

void TestTimeline::quotes()
{
    QFETCH(bool, fromOutbox);
    QFETCH(qint64, replyToSeq);
    QFETCH(std::optional<QuotedMessage>, expected);

    ChatState state = Scenario()
                          .stored(3, otherID, at(10, 0, 0))
                          .stored(4, meID, at(10, 1, 0))
                          .queued(u"p1"_s, at(10, 2, 0));
    state.messages[u"c"_s][0].deletedAt = at(10, 0, 30);
    ChatMessage &reply = state.messages[u"c"_s][1];
    if (fromOutbox) {
        state.outbox[0].replyToSeq = replyToSeq;
    } else {
        reply.replyToSeq = replyToSeq;
        reply.reply = QuotedMessage{1, u3, u"istantanea"_s, false};
    }
    // The rows are m3, m4 and p1: index 2 is the outbox reply, index 1 the stored one.
    QCOMPARE(rowsOf(timelineOf(state)).at(fromOutbox ? 2 : 1).quote, expected);
}

void TestTimeline::ids_data()
{
    QTest::addColumn<ChatState>("state");
    QTest::addColumn<std::optional<qint64>>("lastReadSeq");
    QTest::addColumn<QStringList>("expected");

    const std::optional<qint64> none;
    // January 2nd begins 86400 s after the epoch. With a mark of 0 the message of seq 1 is unread,
    // so the separator comes between the day and the row.
    QTest::newRow("day in seconds since 1970, unread, client identifier")
        << ChatState(Scenario().stored(1, otherID, utcDate(1970, 1, 2))) << std::optional<qint64>(0)
        << QStringList{u"giorno-86400"_s, u"non-letti"_s, u"m1"_s};
    // The number of seconds is negative, so its minus sign follows the dash of the prefix.
    QTest::newRow("a day before 1970")
        << ChatState(Scenario().stored(1, otherID, utcDate(1969, 12, 31))) << none
        << QStringList{u"giorno--86400"_s, u"m1"_s};
    // The day starting at 172800 comes up twice, and the second separator takes a suffix to keep
    // the identifiers distinct.
    QTest::newRow("rows going back to a day already shown")
        << ChatState(Scenario()
                         .stored(1, otherID, utcDate(1970, 1, 3))
                         .stored(2, otherID, utcDate(1970, 1, 2))
                         .queued(u"p1"_s, utcDate(1970, 1, 3)))
        << none
        << QStringList{u"giorno-172800"_s, u"m1"_s, u"giorno-86400"_s, u"m2"_s, u"giorno-172800-2"_s, u"p1"_s};

    // Both rows are kept here, since queued() adds the entry without looking for a stored message;
    // the outbox row comes second and gets the suffix.
    ChatState confirmed = Scenario().stored(1, meID, at(10, 0, 0)).queued(u"m1"_s, at(10, 0, 0));
    QTest::newRow("an outbox entry beside its stored copy")
        << confirmed << none << QStringList{u"giorno-1714521600"_s, u"m1"_s, u"m1-2"_s};

    ChatState lookalikes = Scenario()
                               .stored(1, otherID, at(10, 0, 0))
                               .stored(2, otherID, at(10, 1, 0))
                               .stored(3, otherID, at(10, 2, 0))
                               .stored(4, otherID, at(10, 3, 0));
    // Message 1 borrows the separator's identifier and is the one renamed, although it stands
    // before the separator. The second "x" skips "x-2", which message 3 already holds, and becomes
    // "x-3".
    QList<ChatMessage> &cached = lookalikes.messages[u"c"_s];
    cached[0].clientID = u"non-letti"_s;
    cached[1].clientID = u"x"_s;
    cached[2].clientID = u"x-2"_s;
    cached[3].clientID = u"x"_s;
    QTest::newRow("repeated and separator-like client identifiers")
        << lookalikes << std::optional<qint64>(1)
        << QStringList{u"giorno-1714521600"_s, u"non-letti-2"_s, u"non-letti"_s, u"x"_s, u"x-2"_s, u"x-3"_s};
}

void TestTimeline::ids()
{
    QFETCH(ChatState, state);
    QFETCH(std::optional<qint64>, lastReadSeq);
    QFETCH(QStringList, expected);

    QStringList ids;
    for (const TimelineEntry &entry : timelineOf(state, lastReadSeq))
        ids.append(entry.id());
    QCOMPARE(ids, expected);
    // The set drops duplicates, so equal sizes mean that no identifier occurs twice.
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    // A row's clientID stays as it was given even when its id had to take a suffix.
    for (const TimelineMessage &row : rowsOf(timelineOf(state, lastReadSeq)))
        QVERIFY(row.clientID == row.id || row.id.startsWith(row.clientID + u'-'));
}

QTEST_GUILESS_MAIN(TestTimeline)
#include "tst_timeline.moc"
