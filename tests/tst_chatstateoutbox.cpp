/*
 * Checks the changes a user makes to the local chat state: read and delivery markers, messages
 * waiting to be sent, typing notices that expire, and the trimmed copy meant for storage. Tests
 * build their own ChatState with the fixture's helpers, so none depends on another having run.
 * Where a call must be refused, the whole state is compared with a copy taken just before it,
 * which also catches an empty map or list left behind by accident. Table-driven tests take their
 * rows from the _data slot of the same name and run once for each row.
 */
#include "ChatStateFixture.h"

#include "wire/ServerPayloads.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ChatStateFixture;

// Qt Test finds the private slots through the meta-object. The _data suffix ties a table to its
// test by name, so the two have to be renamed together.
class TestChatStateOutbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markRead_data();
    void markRead();
    void markDelivered_data();
    void markDelivered();
    void markersNeedASignedInUser();
    void failRetryAndDiscard();
    void makePending_data();
    void makePending();
    void typingExpiresAtExactlyItsInstant();
    void typingIgnoresMeAndLeavesNoEmptyMaps();
    void clearTypingRemovesEmptyEntry();
    void snapshotTrimsToNewest();
};

void TestChatStateOutbox::markRead_data()
{
    // Column names and types must match the QFETCH lines of markRead() exactly, because they are
    // looked up at run time.
    QTest::addColumn<qint64>("lastSeq");
    QTest::addColumn<std::optional<qint64>>("read");
    QTest::addColumn<std::optional<qint64>>("delivered");
    QTest::addColumn<std::optional<qint64>>("result");
    QTest::addColumn<qint64>("deliveredAfter");

    // An empty result means there is nothing to report. The last column is 0 here because value()
    // gives 0 for a missing delivery entry.
    QTest::newRow("no messages") << 0LL << std::optional<qint64>() << std::optional<qint64>() << std::optional<qint64>()
                                 << 0LL;
    // Reading implies delivery: the read marker goes from 7 to 10 and lifts the delivery marker
    // from 8 to 10 with it.
    QTest::newRow("behind") << 10LL << std::optional<qint64>(7) << std::optional<qint64>(8) << std::optional<qint64>(10)
                            << 10LL;
    // Delivery is already at 12, so raising the read marker to 10 must not pull it back.
    QTest::newRow("delivery ahead stays") << 10LL << std::optional<qint64>(7) << std::optional<qint64>(12)
                                          << std::optional<qint64>(10) << 12LL;
    QTest::newRow("already read") << 10LL << std::optional<qint64>(10) << std::optional<qint64>(10)
                                  << std::optional<qint64>() << 10LL;
}

void TestChatStateOutbox::markRead()
{
    QFETCH(qint64, lastSeq);
    QFETCH(std::optional<qint64>, read);
    QFETCH(std::optional<qint64>, delivered);
    QFETCH(std::optional<qint64>, result);
    QFETCH(qint64, deliveredAfter);

    // The range 1 to 0 caches no messages, so the marker can only come from lastSeq.
    ChatState state = stateWith(1, 0, lastSeq);
    Conversation &c = state.conversations[u"c"_s];
    if (read)
        c.reads.insert(meID, *read);
    if (delivered)
        c.delivered.insert(meID, *delivered);

    QCOMPARE(state.markRead(u"c"_s), result);
    // With a read marker of 7 and lastSeq 10 this expects 10: the first markRead call stores the
    // marker as well as returning it.
    QCOMPARE(state.readMarker(u"c"_s), qMax(read.value_or(0), lastSeq));
    QCOMPARE(state.conversations[u"c"_s].delivered.value(meID), deliveredAfter);
    // Nothing new arrived: nothing to report.
    QCOMPARE(state.markRead(u"c"_s), std::optional<qint64>());
}

void TestChatStateOutbox::markDelivered_data()
{
    // The highest cached seq, where 0 gives an empty cache.
    QTest::addColumn<qint64>("last");
    QTest::addColumn<std::optional<qint64>>("delivered");
    QTest::addColumn<std::optional<qint64>>("result");

    // lastSeq is 15 in every row.
    QTest::newRow("up to the cache, not lastSeq") << 12LL << std::optional<qint64>() << std::optional<qint64>(12);
    // The marker stands at the last cached seq, 12, so there is nothing to report although lastSeq
    // is 15.
    QTest::newRow("already delivered") << 12LL << std::optional<qint64>(12) << std::optional<qint64>();
    QTest::newRow("nothing cached") << 0LL << std::optional<qint64>() << std::optional<qint64>();
}

void TestChatStateOutbox::markDelivered()
{
    QFETCH(qint64, last);
    QFETCH(std::optional<qint64>, delivered);
    QFETCH(std::optional<qint64>, result);

    ChatState state = stateWith(1, last, 15);
    if (delivered)
        state.conversations[u"c"_s].delivered.insert(meID, *delivered);

    QCOMPARE(state.markDelivered(u"c"_s), result);
    // Receiving is not reading: the read marker must still be missing, which value() shows as 0.
    QCOMPARE(state.conversations[u"c"_s].reads.value(meID), 0);
    if (result)
        QCOMPARE(state.conversations[u"c"_s].delivered.value(meID), *result);
}

void TestChatStateOutbox::markersNeedASignedInUser()
{
    ChatState state = stateWith(1, 10);
    state.conversations[u"c"_s].reads.insert(meID, 4);
    // Conversation "x" is not in the state, so there is no marker to move or to read.
    QCOMPARE(state.markRead(u"x"_s), std::optional<qint64>());
    QCOMPARE(state.markDelivered(u"x"_s), std::optional<qint64>());
    QCOMPARE(state.readMarker(u"x"_s), 0);

    state.me.reset();
    // Copied after the sign-out, so the comparison at the end covers the marker calls alone.
    const ChatState before = state;
    // The entry with 4 is still stored, but without a signed-in user it belongs to nobody the
    // query could ask for.
    QCOMPARE(state.readMarker(u"c"_s), 0);
    QCOMPARE(state.markRead(u"c"_s), std::optional<qint64>());
    QCOMPARE(state.markDelivered(u"c"_s), std::optional<qint64>());
    QCOMPARE(state, before);
}

void TestChatStateOutbox::failRetryAndDiscard()
{
    ChatState state = stateWith(1, 3);
    // Two entries share the client identifier "a", the second of them in conversation "d". This
    // tells calls that stop at the first match from calls that take every match.
    state.outbox = {pending(u"a"_s), pending(u"b"_s), pending(u"a"_s, u"d"_s)};

    state.markFailed(u"a"_s, u"Messaggio rifiutato"_s);
    QCOMPARE(state.outbox.at(0).failure, std::optional<QString>(u"Messaggio rifiutato"_s));
    QCOMPARE(state.outbox.at(2).failure, std::optional<QString>()); // only the first match
    // One of the three entries has failed, which leaves "b" and the second "a".
    QCOMPARE(state.unfailedOutbox().size(), 2);

    const std::optional<PendingMessage> retried = state.resetFailure(u"a"_s);
    // The returned entry equals a fresh one, so its failure is cleared before it is handed back
    // for another attempt.
    QCOMPARE(retried, std::optional(pending(u"a"_s)));
    QCOMPARE(state.outbox.at(0), pending(u"a"_s));

    const ChatState before = state;
    state.markFailed(u"ignoto"_s, u"x"_s);
    QCOMPARE(state.resetFailure(u"ignoto"_s), std::optional<PendingMessage>());
    QCOMPARE(state, before);

    // Discarding removes every entry of that client identifier.
    state.removePending(u"a"_s);
    // Unlike markFailed, removal does not stop at the first match: the "a" in conversation "d" is
    // gone too.
    QCOMPARE(state.outbox, QList<PendingMessage>{pending(u"b"_s)});
}

void TestChatStateOutbox::makePending_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("conversationID");
    QTest::addColumn<QString>("stored"); // empty: refused

    const QString family = u"👨‍👩‍👧"_s; // one user-perceived character of several code points
    QTest::newRow("trimmed") << u" \n ciao\t\n"_s << u"c"_s << u"ciao"_s;
    // Trimming leaves nothing, so no message is made.
    QTest::newRow("blanks only") << u" \n\t "_s << u"c"_s << QString();
    QTest::newRow("4000 characters") << QString(4000, u'a') << u"c"_s << QString(4000, u'a');
    // One character too many refuses the whole text instead of cutting it.
    QTest::newRow("4001 characters") << QString(4001, u'a') << u"c"_s << QString();
    // The limit counts user-perceived characters. One family is 8 UTF-16 units, so this text has a
    // QString size of 32000 and is still accepted.
    QTest::newRow("4000 emoji of many code points") << family.repeated(4000) << u"c"_s << family.repeated(4000);
    QTest::newRow("4001 emoji") << family.repeated(4001) << u"c"_s << QString();
    QTest::newRow("unknown conversation") << u"ciao"_s << u"x"_s << QString();
}

void TestChatStateOutbox::makePending()
{
    QFETCH(QString, text);
    QFETCH(QString, conversationID);
    QFETCH(QString, stored);

    ChatState state = stateWith(1, 3);
    state.outbox = {pending(u"first"_s)};
    const ChatState before = state;

    const std::optional<PendingMessage> made = state.makePending(text, conversationID, 2);

    if (stored.isEmpty()) {
        // A refusal must return nothing and also leave the outbox as it was.
        QVERIFY(!made);
        QCOMPARE(state, before);
        return;
    }
    QVERIFY(made);
    QCOMPARE(made->text, stored);
    QCOMPARE(made->conversationID, conversationID);
    QCOMPARE(made->replyToSeq, std::optional<qint64>(2));
    QVERIFY(!made->failure);
    // Lower-case hexadecimal without braces. Being static, the pattern is built once for all rows.
    static const QRegularExpression uuid(u"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"_s);
    QVERIFY(uuid.match(made->clientID).hasMatch());
    QCOMPARE(made->createdAt.timeSpec(), Qt::UTC);
    // The new entry goes behind the waiting one, which keeps the sending order. The outer
    // parentheses stop the macro from splitting the list at its comma.
    QCOMPARE(state.outbox, (QList<PendingMessage>{pending(u"first"_s), *made}));
}

void TestChatStateOutbox::typingExpiresAtExactlyItsInstant()
{
    ChatState state = stateWith(1, 3);
    state.setTyping(TypingEvent{u"c"_s, otherID, true}, at(12, 0, 0));
    // A typing notice lasts six seconds from the instant passed in.
    QCOMPARE(state.typing.value(u"c"_s).value(otherID), at(12, 0, 6));

    // With 100 ms left the entry stays. At the expiry instant itself it goes, so the end is
    // exclusive.
    state.pruneTyping(at(12, 0, 5, 900));
    QVERIFY(state.typing.contains(u"c"_s));
    state.pruneTyping(at(12, 0, 6));
    QVERIFY(state.typing.isEmpty());

    // A later start moves the expiry.
    state.setTyping(TypingEvent{u"c"_s, otherID, true}, at(12, 0, 0));
    state.setTyping(TypingEvent{u"c"_s, otherID, true}, at(12, 0, 4));
    // The second start at second 4 moved the expiry from 6 to 10, so one millisecond before 10 the
    // entry must survive.
    state.pruneTyping(at(12, 0, 9, 999));
    QCOMPARE(state.typing.value(u"c"_s).value(otherID), at(12, 0, 10));
}

void TestChatStateOutbox::typingIgnoresMeAndLeavesNoEmptyMaps()
{
    ChatState state = stateWith(1, 3);
    const ChatState empty = state;

    state.setTyping(TypingEvent{u"c"_s, meID, true}, at(12, 0, 0));
    // The user's own typing is never recorded.
    QCOMPARE(state, empty);
    // A stop without a start must not create an empty map for the conversation on its way.
    state.setTyping(TypingEvent{u"c"_s, otherID, false}, at(12, 0, 0));
    QCOMPARE(state, empty);

    // Stopping the only typist takes the conversation's entry along; a conversation
    // the state does not know is kept like any other.
    state.setTyping(TypingEvent{u"ignota"_s, otherID, true}, at(12, 0, 0));
    QCOMPARE(state.typing.keys(), QList<QString>{u"ignota"_s});
    state.setTyping(TypingEvent{u"ignota"_s, otherID, false}, at(12, 0, 1));
    QCOMPARE(state, empty);
}

void TestChatStateOutbox::clearTypingRemovesEmptyEntry()
{
    ChatState state = stateWith(1, 3);
    // Written straight into the map, bypassing setTyping, to set up two typists and an empty
    // entry.
    state.typing[u"c"_s].insert(otherID, at(12, 0, 6));
    state.typing[u"c"_s].insert(u"u3"_s, at(12, 0, 6));
    state.typing[u"vuota"_s] = {};

    state.clearTyping(otherID, u"c"_s);
    // Another typist remains, so the conversation's entry has to stay.
    QCOMPARE(state.typing.value(u"c"_s).keys(), QList<QString>{u"u3"_s});
    state.clearTyping(u"u3"_s, u"c"_s);
    QVERIFY(!state.typing.contains(u"c"_s));
    // The user is not in this map, yet the empty entry is removed all the same.
    state.clearTyping(otherID, u"vuota"_s);
    QVERIFY(state.typing.isEmpty());
}

void TestChatStateOutbox::snapshotTrimsToNewest()
{
    // Conversation "c" exceeds the limit of 200 by 50 messages, while "d" meets it exactly.
    ChatState state = stateWith(1, 250);
    state.messages.insert(u"d"_s, run(u"d"_s, 1, 200));
    state.conversations.insert(u"d"_s, conversation(u"d"_s, 200));
    state.historyStart.insert(u"c"_s, 1);
    state.revisions.insert(u"c"_s, 3);
    state.outbox = {pending(u"a"_s), pending(u"b"_s, u"d"_s)};
    state.outbox[1].failure = u"Errore"_s;
    state.online = {otherID};
    state.typing[u"c"_s].insert(otherID, at(12, 0, 6));
    const ChatState live = state;

    const ChatState snapshot = state.storageSnapshot(200);

    QCOMPARE(state, live);
    // The oldest 50 go and seqs 51 to 250 stay.
    QCOMPARE(seqs(snapshot.messagesIn(u"c"_s)), range(51, 250));
    QCOMPARE(snapshot.messagesIn(u"d"_s), live.messagesIn(u"d"_s));
    // Who is online or typing holds only for the moment and is not carried into storage.
    QVERIFY(snapshot.online.isEmpty());
    QVERIFY(snapshot.typing.isEmpty());
    QCOMPARE(snapshot.outbox, live.outbox);
    // The history start stays at 1 although the cached list now begins at 51. That gap is what
    // makes neededHistory ask for older messages.
    QCOMPARE(snapshot.historyStart, live.historyStart);
    QCOMPARE(snapshot.revisions, live.revisions);
    QCOMPARE(snapshot.conversations, live.conversations);
    QCOMPARE(snapshot.users, live.users);
    QCOMPARE(snapshot.me, live.me);
    // The cut-off messages are fetched anew once it is loaded again.
    QCOMPARE(snapshot.neededHistory(u"c"_s), std::optional(HistoryDirection::older(51)));

    // Nothing to keep: no empty lists either.
    const ChatState bare = state.storageSnapshot(0);
    QVERIFY(bare.messages.isEmpty());
}

// Defines main() with a core application and no GUI. The .moc include after it is needed because
// the Q_OBJECT class lives in a source file.
QTEST_GUILESS_MAIN(TestChatStateOutbox)
#include "tst_chatstateoutbox.moc"
