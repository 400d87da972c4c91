/*
 * Feeds welcome snapshots and later events to ChatState and compares the fields they leave behind.
 * Each test builds its own state with the fixture helpers, calls one or more apply, upsert or
 * remove methods, and checks both what changed and what had to stay. Two numbers per conversation
 * run through the tests: the revision stored in the conversation itself, and the entry in the
 * separate revisions map. The second may lag behind the first, and staleRevision then returns the
 * lagging value.
 */
#include "ChatStateFixture.h"

#include "wire/ServerPayloads.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ChatStateFixture;

namespace {

// The signed-in user is passed apart from the user list, which holds just otherID, so a state that
// ends up with both in users must have added me itself. otherID is also the one user reported
// online.
Welcome welcomeFor(const User &me, const QList<Conversation> &conversations)
{
    return Welcome{u"token"_s, me, u"Studio Rossi"_s, {user(otherID)}, {}, conversations, {otherID}};
}

// Keeps the queue order, so a comparison with the result checks the order of the entries as well
// as which ones survived.
QList<QString> outboxIDs(const ChatState &state)
{
    QList<QString> ids;
    for (const PendingMessage &entry : state.outbox)
        ids.append(entry.clientID);
    return ids;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row, so both names have to change together.
class TestChatStateWelcome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void welcomeKeepsOrDropsCache_data();
    void welcomeKeepsOrDropsCache();
    void welcomeForgetsMissingConversations();
    void welcomeForAnotherUserStartsAfresh();
    void welcomeWithoutSignedInUserMerges();
    void welcomeLaterDuplicatesWinAndMeIsAUser();
    void readAndDeliveredOnlyMoveForward_data();
    void readAndDeliveredOnlyMoveForward();
    void applyUpdate_data();
    void applyUpdate();
    void messageUpdateMovesRevisionsOnlyByOne_data();
    void messageUpdateMovesRevisionsOnlyByOne();
    void changesSkipOtherConversations();
    void offlineUserStopsTypingEverywhere();
    void upsertConversationMergesMarks();
    void removeConversationTakesEverything();
    void userEventForMeChangesMe();
    void clientNotes();
    void unfailedOutboxKeepsOrder();
};

// The cache survives when the welcome is behind in neither number: lastSeq at least 12 and
// revision at least 7. A kept cache leaves revisions at 7, while a dropped one takes the welcome's
// revision, so nothing is stale afterwards.
void TestChatStateWelcome::welcomeKeepsOrDropsCache_data()
{
    // A streamed value must have exactly the column's type. That is why the numbers carry LL and
    // the empty optional is written with its full type.
    QTest::addColumn<qint64>("lastSeq");
    QTest::addColumn<qint64>("revision");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<qint64>("revisions");
    QTest::addColumn<std::optional<qint64>>("stale");

    // The cache holds 5..12, revisions 7, historyStart 5.
    QTest::newRow("server ahead") << 15LL << 9LL << true << 7LL << std::optional<qint64>(7);
    QTest::newRow("current") << 12LL << 7LL << true << 7LL << std::optional<qint64>();
    // 10 is below the cached 12, so the messages go even though revision 9 is ahead of 7.
    QTest::newRow("lastSeq behind the cache") << 10LL << 9LL << false << 9LL << std::optional<qint64>();
    // lastSeq 15 would pass, but 6 is below 7. The revisions entry then moves back to 6, which
    // happens only because the cache it described is gone.
    QTest::newRow("revision behind revisions") << 15LL << 6LL << false << 6LL << std::optional<qint64>();
}

void TestChatStateWelcome::welcomeKeepsOrDropsCache()
{
    QFETCH(qint64, lastSeq);
    QFETCH(qint64, revision);
    QFETCH(bool, kept);
    QFETCH(qint64, revisions);
    QFETCH(std::optional<qint64>, stale);

    ChatState state = stateWith(5, 12);
    state.revisions.insert(u"c"_s, 7);
    state.historyStart.insert(u"c"_s, 5);

    // The welcome names the same user as the state. Another id would clear everything and hide the
    // rule tested here.
    state.applyWelcome(welcomeFor(*state.me, {conversation(u"c"_s, lastSeq, revision)}));

    QCOMPARE(state.messages.contains(u"c"_s), kept);
    QCOMPARE(state.historyStart.contains(u"c"_s), kept);
    QCOMPARE(state.revisions.value(u"c"_s), revisions);
    QCOMPARE(state.staleRevision(u"c"_s), stale);
    // The conversation's own fields come from the welcome whether or not its cached messages are
    // kept.
    QCOMPARE(state.conversations.value(u"c"_s).lastSeq, lastSeq);
}

// Fills every per-conversation store for "gone", which the welcome doesn't list, and expects each
// of them to lose it.
void TestChatStateWelcome::welcomeForgetsMissingConversations()
{
    ChatState state = stateWith(1, 3);
    state.messages.insert(u"gone"_s, run(u"gone"_s, 1, 2));
    state.historyStart.insert(u"gone"_s, 1);
    state.revisions.insert(u"gone"_s, 4);
    state.conversations.insert(u"gone"_s, conversation(u"gone"_s, 2));
    // Entries for the two conversations alternate, so removing b and d also shows that a and c
    // keep their order.
    state.outbox = {pending(u"a"_s), pending(u"b"_s, u"gone"_s), pending(u"c"_s), pending(u"d"_s, u"gone"_s)};
    // Presence is replaced rather than merged: u9 is not in the welcome and must disappear. Typing
    // marks are cleared too, even for "c", which stays.
    state.online = {u"u9"_s};
    state.typing[u"c"_s].insert(otherID, at(12, 0, 6));

    // "new" has no cached messages, so its revisions entry starts at the welcome's 2, and no empty
    // message list may be created for it.
    state.applyWelcome(welcomeFor(*state.me, {conversation(u"c"_s, 3), conversation(u"new"_s, 8, 2)}));

    QCOMPARE(state.conversations.keys(), (QList<QString>{u"c"_s, u"new"_s}));
    QCOMPARE(state.messages.keys(), QList<QString>{u"c"_s});
    QVERIFY(!state.historyStart.contains(u"gone"_s));
    // A conversation that keeps its cache keeps its (here absent) revisions entry.
    QCOMPARE(state.revisions, (QMap<QString, qint64>{{u"new"_s, 2}}));
    QCOMPARE(outboxIDs(state), (QList<QString>{u"a"_s, u"c"_s}));
    QCOMPARE(state.online, QSet<QString>{otherID});
    QVERIFY(state.typing.isEmpty());
}

// The conversation id and lastSeq match the cache, so only the different user id can be the reason
// for dropping the messages.
void TestChatStateWelcome::welcomeForAnotherUserStartsAfresh()
{
    ChatState state = stateWith(1, 3);
    state.revisions.insert(u"c"_s, 0);
    state.outbox = {pending(u"a"_s)};
    state.clients.insert(u"k"_s, ClientCompany{u"k"_s, u"Ditta"_s, u"note"_s, at(9, 0, 0)});
    const User someoneElse = user(u"other-me"_s);

    state.applyWelcome(welcomeFor(someoneElse, {conversation(u"c"_s, 3)}));

    // Comparing whole states catches any leftover, such as the old outbox or client, that checks
    // on single fields could miss. The new user must appear both as me and in users.
    ChatState expected;
    expected.me = someoneElse;
    expected.organization = u"Studio Rossi"_s;
    expected.users = {{otherID, user(otherID)}, {someoneElse.id, someoneElse}};
    expected.conversations.insert(u"c"_s, conversation(u"c"_s, 3));
    expected.revisions.insert(u"c"_s, 0);
    expected.online = {otherID};
    QCOMPARE(state, expected);

    // The same user keeps what is cached.
    ChatState same = stateWith(1, 3);
    same.outbox = {pending(u"a"_s)};
    same.applyWelcome(welcomeFor(*same.me, {conversation(u"c"_s, 3)}));
    QCOMPARE(seqs(same.messagesIn(u"c"_s)), range(1, 3));
    QCOMPARE(outboxIDs(same), QList<QString>{u"a"_s});
}

// With no user set there is nobody to differ from, so the cached 1..3 are kept and me is filled
// from the welcome.
void TestChatStateWelcome::welcomeWithoutSignedInUserMerges()
{
    ChatState state = stateWith(1, 3);
    state.me.reset();
    state.applyWelcome(welcomeFor(user(meID), {conversation(u"c"_s, 3)}));
    QCOMPARE(seqs(state.messagesIn(u"c"_s)), range(1, 3));
    QCOMPARE(state.me->id, meID);
}

// Lists are applied in order, so the second entry with an id replaces the first: "c" ends at
// lastSeq 4 and revision 2. The welcome's me is applied over the user list and beats the old name
// given there.
void TestChatStateWelcome::welcomeLaterDuplicatesWinAndMeIsAUser()
{
    ChatState state;
    const User me = user(meID, u"Io"_s);
    Welcome welcome = welcomeFor(me, {conversation(u"c"_s, 3, 1), conversation(u"c"_s, 4, 2)});
    welcome.users = {user(otherID, u"Primo"_s), user(otherID, u"Secondo"_s), user(meID, u"Vecchio nome"_s)};
    welcome.clients = {ClientCompany{u"k"_s, u"Prima"_s, {}, at(9, 0, 0)},
                       ClientCompany{u"k"_s, u"Seconda"_s, {}, at(9, 0, 0)}};

    state.applyWelcome(welcome);

    QCOMPARE(state.users.value(otherID).name, u"Secondo"_s);
    QCOMPARE(state.users.value(meID), me);
    QCOMPARE(state.clients.value(u"k"_s).name, u"Seconda"_s);
    QCOMPARE(state.conversations.value(u"c"_s).lastSeq, 4);
    QCOMPARE(state.revisions.value(u"c"_s), 2);
}

// A read also counts as delivered: 10 lifts both marks, while 6 lifts reads from 5 and leaves
// delivered at 8. A delivery never touches reads.
void TestChatStateWelcome::readAndDeliveredOnlyMoveForward_data()
{
    QTest::addColumn<bool>("isRead");
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<qint64>("reads");
    QTest::addColumn<qint64>("delivered");

    // Stored: reads 5, delivered 8.
    QTest::newRow("read below both") << true << 4LL << 5LL << 8LL;
    QTest::newRow("read between") << true << 6LL << 6LL << 8LL;
    QTest::newRow("read above both") << true << 10LL << 10LL << 10LL;
    QTest::newRow("delivered below") << false << 7LL << 5LL << 8LL;
    QTest::newRow("delivered above") << false << 10LL << 5LL << 10LL;
}

void TestChatStateWelcome::readAndDeliveredOnlyMoveForward()
{
    QFETCH(bool, isRead);
    QFETCH(qint64, seq);
    QFETCH(qint64, reads);
    QFETCH(qint64, delivered);

    ChatState state = stateWith(1, 10);
    state.conversations[u"c"_s].reads.insert(otherID, 5);
    state.conversations[u"c"_s].delivered.insert(otherID, 8);
    const ReadEvent event{u"c"_s, otherID, seq};
    if (isRead)
        state.applyRead(event);
    else
        state.applyDelivered(event);

    QCOMPARE(state.conversations[u"c"_s].reads.value(otherID), reads);
    QCOMPARE(state.conversations[u"c"_s].delivered.value(otherID), delivered);

    // Events for an unknown conversation must leave the state equal to the copy, so the lookup may
    // not create an entry for "x".
    const ChatState before = state;
    state.applyRead(ReadEvent{u"x"_s, otherID, 99});
    state.applyDelivered(ReadEvent{u"x"_s, otherID, 99});
    QCOMPARE(state, before);
}

// Two separate rules meet here. The conversation's revision becomes the larger of 5 and the
// message's, while the copies are replaced when the message's revision is at least their own 2.
void TestChatStateWelcome::applyUpdate_data()
{
    QTest::addColumn<qint64>("messageRevision");
    QTest::addColumn<qint64>("conversationRevision");
    QTest::addColumn<bool>("replacesCopies");

    // Conversation revision 5; cached copy and lastMessage of seq 3 at revision 2.
    QTest::newRow("newer than everything") << 6LL << 6LL << true;
    QTest::newRow("below the conversation, above the copies") << 3LL << 5LL << true;
    // Equal revisions still replace the copies; only a lower one is refused.
    QTest::newRow("equal to the copies") << 2LL << 5LL << true;
    QTest::newRow("older than the copies") << 1LL << 5LL << false;
}

void TestChatStateWelcome::applyUpdate()
{
    QFETCH(qint64, messageRevision);
    QFETCH(qint64, conversationRevision);
    QFETCH(bool, replacesCopies);

    ChatState state = stateWith(1, 3);
    Conversation &c = state.conversations[u"c"_s];
    c.revision = 5;
    c.lastMessage = message(u"c"_s, 3, otherID, 2);
    // The list starts at seq 1, so index 2 is seq 3, the same message as lastMessage.
    state.messages[u"c"_s][2].revision = 2;
    ChatMessage edited = message(u"c"_s, 3, otherID, messageRevision);
    edited.text = u"modificato"_s;

    state.applyUpdate(edited);

    QCOMPARE(state.conversations[u"c"_s].revision, conversationRevision);
    QCOMPARE(state.conversations[u"c"_s].lastMessage->text == u"modificato"_s, replacesCopies);
    QCOMPARE(state.message(u"c"_s, 3)->text == u"modificato"_s, replacesCopies);

    // A message with no cached copy is never added.
    state.applyUpdate(message(u"c"_s, 7, otherID, 9));
    QCOMPARE(seqs(state.messagesIn(u"c"_s)), range(1, 3));
    // The conversation still takes revision 9, although the message itself was not stored.
    QCOMPARE(state.conversations[u"c"_s].revision, 9);
}

// The revisions entry says up to where changes are known without a gap. From 4, an update at 5
// extends it. An update at 6 leaves revision 5 unseen, so the entry stays at 4 while the
// conversation moves to 6, and staleRevision returns 4.
void TestChatStateWelcome::messageUpdateMovesRevisionsOnlyByOne_data()
{
    QTest::addColumn<qint64>("revision");
    QTest::addColumn<qint64>("revisions");
    QTest::addColumn<std::optional<qint64>>("stale");

    // revisions holds 4, the conversation 4.
    QTest::newRow("next") << 5LL << 5LL << std::optional<qint64>();
    QTest::newRow("skips one") << 6LL << 4LL << std::optional<qint64>(4);
    QTest::newRow("old") << 3LL << 4LL << std::optional<qint64>();
}

void TestChatStateWelcome::messageUpdateMovesRevisionsOnlyByOne()
{
    QFETCH(qint64, revision);
    QFETCH(qint64, revisions);
    QFETCH(std::optional<qint64>, stale);

    ChatState state = stateWith(1, 3);
    state.conversations[u"c"_s].revision = 4;
    state.revisions.insert(u"c"_s, 4);

    state.applyMessageUpdate(message(u"c"_s, 2, otherID, revision));

    QCOMPARE(state.revisions.value(u"c"_s), revisions);
    QCOMPARE(state.staleRevision(u"c"_s), stale);
    // The cached copy starts at revision 0, so even the "old" update at 3 replaces it. A copy is
    // measured against its own revision, not against the conversation's.
    QCOMPARE(state.message(u"c"_s, 2)->revision, qMax<qint64>(0, revision));
}

// The page is for "c" but also carries a message of "d". That message must change neither the
// cached copy nor the revision of "d".
void TestChatStateWelcome::changesSkipOtherConversations()
{
    ChatState state = stateWith(1, 3);
    state.conversations.insert(u"d"_s, conversation(u"d"_s, 3));
    state.messages.insert(u"d"_s, run(u"d"_s, 1, 3));
    state.revisions = {{u"c"_s, 8}, {u"d"_s, 0}};

    const ChangesPage page{u"req"_s, u"c"_s, {message(u"c"_s, 2, otherID, 5), message(u"d"_s, 2, otherID, 5)}, false, 6};
    state.applyChanges(page);

    QCOMPARE(state.message(u"c"_s, 2)->revision, 5);
    QCOMPARE(state.message(u"d"_s, 2)->revision, 0);
    QCOMPARE(state.conversations[u"d"_s].revision, 0);
    QCOMPARE(state.revisions.value(u"c"_s), 8); // a page behind the mark leaves it

    // A page sets the mark from its own revision, even with no messages in it. It may jump from 8
    // to 10, unlike a single message update, which moves the mark by one.
    state.applyChanges(ChangesPage{u"req"_s, u"c"_s, {}, false, 10});
    QCOMPARE(state.revisions.value(u"c"_s), 10);
}

// otherID is the only one typing in "c", so that key has to vanish instead of staying with an
// empty map; "d" keeps u3.
void TestChatStateWelcome::offlineUserStopsTypingEverywhere()
{
    ChatState state = stateWith(1, 3);
    state.online = {otherID, u"u3"_s};
    state.typing[u"c"_s].insert(otherID, at(12, 0, 6));
    state.typing[u"d"_s].insert(otherID, at(12, 0, 6));
    state.typing[u"d"_s].insert(u"u3"_s, at(12, 0, 6));

    state.setPresence(otherID, false);

    QCOMPARE(state.online, QSet<QString>{u"u3"_s});
    QCOMPARE(state.typing.keys(), QList<QString>{u"d"_s});
    QCOMPARE(state.typing.value(u"d"_s).keys(), QList<QString>{u"u3"_s});

    state.setPresence(otherID, true);
    QCOMPARE(state.online, (QSet<QString>{otherID, u"u3"_s}));
}

// Read marks merge per user and keep the larger value: otherID stays at 6 against 4, u3 survives
// although the event omits it, and meID is added. Title and lastSeq come from the event even
// though its revision 5 is below 7.
void TestChatStateWelcome::upsertConversationMergesMarks()
{
    ChatState state = stateWith(1, 3);
    state.conversations[u"c"_s].reads = {{otherID, 6}, {u"u3"_s, 3}};
    state.conversations[u"c"_s].revision = 7;
    state.revisions.insert(u"c"_s, 7);
    Conversation event = conversation(u"c"_s, 9, 5);
    event.title = u"Nuovo titolo"_s;
    event.reads = {{otherID, 4}, {meID, 2}};

    state.upsertConversation(event);

    const Conversation &c = state.conversations[u"c"_s];
    QCOMPARE(c.reads, (ReceiptMarks{{otherID, 6}, {u"u3"_s, 3}, {meID, 2}}));
    QCOMPARE(c.revision, 7);
    QCOMPARE(c.title, u"Nuovo titolo"_s);
    QCOMPARE(c.lastSeq, 9);

    // A new conversation starts its revisions entry at its own revision. For a known one the entry
    // stays at 7 when revision 12 arrives, because the changes in between have not been applied.
    state.upsertConversation(conversation(u"n"_s, 0, 5));
    QCOMPARE(state.revisions.value(u"n"_s), 5);
    state.upsertConversation(conversation(u"c"_s, 9, 12));
    QCOMPARE(state.revisions.value(u"c"_s), 7);
}

// Failed and waiting outbox entries for "c" both go, and the one for "d" stays. Apart from that
// entry, me and users, the state must equal an empty one.
void TestChatStateWelcome::removeConversationTakesEverything()
{
    ChatState state = stateWith(1, 3);
    state.historyStart.insert(u"c"_s, 1);
    state.revisions.insert(u"c"_s, 1);
    state.typing[u"c"_s].insert(otherID, at(12, 0, 6));
    PendingMessage failed = pending(u"f"_s);
    failed.failure = u"Errore"_s;
    state.outbox = {pending(u"a"_s), failed, pending(u"b"_s, u"d"_s)};

    state.removeConversation(u"c"_s);

    ChatState expected;
    expected.me = state.me;
    expected.users = state.users;
    expected.outbox = {pending(u"b"_s, u"d"_s)};
    QCOMPARE(state, expected);
}

// The user is held twice, in me and in users. An event for meID must reach me, and one for otherID
// must not.
void TestChatStateWelcome::userEventForMeChangesMe()
{
    ChatState state = stateWith(1, 3);
    state.upsertUser(user(meID, u"Nome nuovo"_s));
    QCOMPARE(state.me->name, u"Nome nuovo"_s);
    state.upsertUser(user(otherID, u"Altro"_s));
    QCOMPARE(state.me->name, u"Nome nuovo"_s);
    QCOMPARE(state.users.value(otherID).name, u"Altro"_s);
}

void TestChatStateWelcome::clientNotes()
{
    ChatState state;
    state.upsertClient(ClientCompany{u"k"_s, u"Ditta"_s, {}, at(9, 0, 0)});
    state.setClientNotes(u"Paga a 30 giorni"_s, u"k"_s);
    QCOMPARE(state.clients.value(u"k"_s).notes, std::optional<QString>(u"Paga a 30 giorni"_s));
    // An absent value clears the notes. Notes for an unknown client are dropped without creating
    // that client.
    state.setClientNotes(std::nullopt, u"k"_s);
    QCOMPARE(state.clients.value(u"k"_s).notes, std::optional<QString>());
    state.setClientNotes(u"x"_s, u"ignota"_s);
    QCOMPARE(state.clients.keys(), QList<QString>{u"k"_s});
}

// An entry with a failure text is left out, and the others keep their places relative to each
// other.
void TestChatStateWelcome::unfailedOutboxKeepsOrder()
{
    ChatState state = stateWith(1, 3);
    PendingMessage failed = pending(u"b"_s);
    failed.failure = u"Rifiutato"_s;
    state.outbox = {pending(u"a"_s), failed, pending(u"c"_s)};
    QCOMPARE(state.unfailedOutbox(), (QList<PendingMessage>{pending(u"a"_s), pending(u"c"_s)}));
}

// Runs the tests with a QCoreApplication and no GUI. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestChatStateWelcome)
#include "tst_chatstatewelcome.moc"
