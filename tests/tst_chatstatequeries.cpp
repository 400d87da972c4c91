/*
 * Checks the answers ChatState derives from its data without changing it: unread counts, sorted
 * lists of conversations and people, delivery status, typing, presence, remaining history, quotes
 * and the right to change a message. Many tests start from organisation(), a small cast of staff
 * and clients, while those about cached messages start from the fixture's stateWith. Each adjusts
 * a few fields directly and then compares the answer, often repeating the question for an unknown
 * conversation or a signed-out user. The default locale is the one thing shared between tests, so
 * cleanup() restores it after each run.
 */
#include "ChatStateFixture.h"
#include "state/ChatState.h"
#include "state/Delivery.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace ChatStateFixture;

// Makes the type known to the meta-type system, through which the table in delivery_data() stores
// its expected values.
Q_DECLARE_METATYPE(Delivery)

char *toString(const Delivery &delivery)
{
    // Indexed by the numeric value of the state, so the order must follow the enumerators, and a
    // new state needs a name at the matching place.
    static const char *const names[] = {"sending", "failed", "sent", "delivered", "read"};
    // Qt Test releases the returned text with delete[], so it must be an allocated copy and never
    // a pointer into the table.
    return qstrdup(names[int(delivery.state())]);
}

namespace {

// The two ends of the seq range, used to check that counts saturate instead of overflowing.
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

using Marks = ReceiptMarks; // user id to seq

// Keeps the order of the list, so comparing the names also checks the sorting.
QStringList namesOf(const QList<User> &users)
{
    QStringList names;
    for (const User &user : users)
        names.append(user.name);
    return names;
}

QStringList idsOf(const QList<Conversation> &conversations)
{
    QStringList ids;
    for (const Conversation &conversation : conversations)
        ids.append(conversation.id);
    return ids;
}

User clientUser(const QString &id, const QString &clientID)
{
    // The identifier doubles as the name, so expected lists of names can be written with
    // identifiers.
    User made = user(id, id, Role::Client);
    made.clientID = clientID;
    return made;
}

// Signed in as staff "me"; staff "s2"; clients "k1a" and "k1b" of company k1, "k2a" of k2.
ChatState organisation()
{
    ChatState state;
    // The signed-in user exists twice, here and in the users map. A test that changes this user
    // has to change both copies, as peopleLists() and delivery() do.
    state.me = user(meID);
    for (const User &member : {*state.me, user(u"s2"_s), clientUser(u"k1a"_s, u"k1"_s),
                               clientUser(u"k1b"_s, u"k1"_s), clientUser(u"k2a"_s, u"k2"_s)})
        state.users.insert(member.id, member);
    return state;
}

} // namespace

class TestChatStateQueries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void unreadCount_data();
    void unreadCount();
    void totalUnreadSumsAndSaturates_data();
    void totalUnreadSumsAndSaturates();
    void conversationOrder_data();
    void conversationOrder();
    void nameOrderComparesComposedScalarValues();
    void peopleLists();
    void delivery_data();
    void delivery();
    void typingUsers();
    void nameFallsBackToUtente();
    void presence_data();
    void presence();
    void hasMoreHistory_data();
    void hasMoreHistory();
    void pendingKeepsOutboxOrder();
    void directConversationSkipsGroups();
    void quote_data();
    void quote();
    void canChange_data();
    void canChange();
};

// Qt Test calls this after every test function and every data row, even a failed one. Without it
// the locale set by conversationOrder() would leak into the tests that follow.
void TestChatStateQueries::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

void TestChatStateQueries::unreadCount_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<qint64>("lastSeq");
    QTest::addColumn<std::optional<qint64>>("readMark");
    QTest::addColumn<qint64>("expected");

    // Everything after the marker counts: 10 - 3 = 7.
    QTest::newRow("behind") << true << qint64(10) << std::optional<qint64>(3) << qint64(7);
    // A missing entry counts as a marker at 0.
    QTest::newRow("no read entry") << true << qint64(10) << std::optional<qint64>() << qint64(10);
    QTest::newRow("marker at lastSeq") << true << qint64(10) << std::optional<qint64>(10) << qint64(0);
    // The difference would be -2, and a count must not go below zero.
    QTest::newRow("marker above lastSeq") << true << qint64(10) << std::optional<qint64>(12) << qint64(0);
    QTest::newRow("negative lastSeq") << true << qint64(-5) << std::optional<qint64>() << qint64(0);
    // The stored marker of 3 belongs to "me", but with nobody signed in no marker applies and all
    // 10 count.
    QTest::newRow("signed out counts lastSeq") << false << qint64(10) << std::optional<qint64>(3) << qint64(10);
    // The largest value minus the smallest does not fit into 64 bits, and signed overflow is
    // undefined in C++. The count therefore has to stop at the maximum.
    QTest::newRow("difference beyond int64 saturates")
        << true << int64Max << std::optional<qint64>(int64Min) << int64Max;
}

void TestChatStateQueries::unreadCount()
{
    QFETCH(bool, signedIn);
    QFETCH(qint64, lastSeq);
    QFETCH(std::optional<qint64>, readMark);
    QFETCH(qint64, expected);

    ChatState state = stateWith(1, 0, lastSeq);
    // Set directly, so the exact value of the row, negative or extreme, is the one being counted.
    state.conversations[u"c"_s].lastSeq = lastSeq;
    if (readMark)
        state.conversations[u"c"_s].reads.insert(meID, *readMark);
    if (!signedIn)
        state.me.reset();

    QCOMPARE(state.unreadCount(u"c"_s), expected);
    QCOMPARE(state.unreadCount(u"unknown"_s), qint64(0));
}

void TestChatStateQueries::totalUnreadSumsAndSaturates_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QList<qint64>>("lastSeqs");
    QTest::addColumn<qint64>("expected");

    // Every conversation has "me" at 2.
    QTest::newRow("sum") << true << QList<qint64>{10, 2, 1, 5} << qint64(8 + 0 + 0 + 3);
    // Without a user the markers at 2 are not subtracted: 10 + 2 + 5 = 17.
    QTest::newRow("signed out sums lastSeq") << false << QList<qint64>{10, 2, 5} << qint64(17);
    // The first two conversations alone exceed the range. The 5 unread of the third must then
    // leave the sum at the maximum instead of wrapping it round.
    QTest::newRow("sum beyond int64 saturates") << true << QList<qint64>{int64Max, int64Max, 7} << int64Max;
    QTest::newRow("none") << true << QList<qint64>{} << qint64(0);
}

// In the first row the seqs 10, 2, 1 and 5 against a marker at 2 give 8 + 0 + 0 + 3 = 11. The
// conversation whose marker lies above its lastSeq adds zero and must not lower the sum of the
// others.
void TestChatStateQueries::totalUnreadSumsAndSaturates()
{
    QFETCH(bool, signedIn);
    QFETCH(QList<qint64>, lastSeqs);
    QFETCH(qint64, expected);

    ChatState state = organisation();
    for (qsizetype i = 0; i < lastSeqs.size(); ++i) {
        // The index gives each conversation its own identifier. With equal ones, the insertions
        // would replace each other.
        Conversation made = conversation(u"c%1"_s.arg(i), lastSeqs.at(i));
        made.reads.insert(meID, 2);
        state.conversations.insert(made.id, made);
    }
    if (!signedIn)
        state.me.reset();
    QCOMPARE(state.totalUnread(), expected);
}

void TestChatStateQueries::conversationOrder_data()
{
    QTest::addColumn<QLocale>("locale");

    // CI runs under "C", where a plain collator orders neither digits nor case.
    QTest::newRow("C") << QLocale::c();
    // A locale with real collation rules has to give the same order as "C".
    QTest::newRow("it_IT") << QLocale(QLocale::Italian, QLocale::Italy);
}

void TestChatStateQueries::conversationOrder()
{
    QFETCH(QLocale, locale);
    // The default locale is process-wide, so it is set before anything is sorted and put back in
    // cleanup().
    QLocale::setDefault(locale);

    struct Row {
        QString id;
        QString title;
        std::optional<int> lastMinute; // minute of the last message, none without one
    };
    // Two pairs test the title as tie-breaker: "tieA" and "tieB" share minute 5, and the last four
    // have no message. The mixed case and the numbers 2 and 10 would come out differently in a
    // plain text comparison.
    const QList<Row> rows{
        {u"old"_s, u"Zeta"_s, 1},
        {u"new"_s, u"Zeta"_s, 9},
        {u"tieB"_s, u"Beta"_s, 5},
        {u"tieA"_s, u"alfa"_s, 5},
        {u"n10"_s, u"Cliente 10"_s, std::nullopt},
        {u"n2"_s, u"cliente 2"_s, std::nullopt},
        {u"lowAlfa"_s, u"alfa"_s, std::nullopt},
        {u"upBeta"_s, u"BETA"_s, std::nullopt},
    };
    ChatState state = organisation();
    for (const Row &row : rows) {
        Conversation made = conversation(row.id);
        made.title = row.title;
        if (row.lastMinute) {
            made.lastMessage = message(row.id, 1);
            made.lastMessage->sentAt = at(10, *row.lastMinute, 0);
        }
        state.conversations.insert(made.id, made);
    }

    const QList<Conversation> sorted = state.sortedConversations();
    // Newest message first, so minutes 9, 5, 5 and 1, then the conversations without one. Within a
    // tie the title decides, ignoring case and reading digits as numbers, so "cliente 2" comes
    // before "Cliente 10".
    QCOMPARE(idsOf(sorted), (QStringList{u"new"_s, u"tieA"_s, u"tieB"_s, u"old"_s, u"lowAlfa"_s, u"upBeta"_s,
                                          u"n2"_s, u"n10"_s}));

    // The predicate agrees with the list and is a strict order.
    for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
        // Checking each neighbouring pair in both directions shows that exactly one of the two
        // precedes the other.
        QVERIFY(ChatState::conversationPrecedes(sorted.at(i), sorted.at(i + 1)));
        QVERIFY(!ChatState::conversationPrecedes(sorted.at(i + 1), sorted.at(i)));
    }
    Conversation twin = state.conversations.value(u"lowAlfa"_s);
    // The twin differs from "lowAlfa" only in its identifier and the case of its title. Neither
    // may precede the other, so the identifier is no tie-breaker and such conversations count as
    // equal in order.
    twin.id = u"twin"_s;
    twin.title = u"ALFA"_s;
    QVERIFY(!ChatState::conversationPrecedes(twin, state.conversations.value(u"lowAlfa"_s)));
    QVERIFY(!ChatState::conversationPrecedes(state.conversations.value(u"lowAlfa"_s), twin));
}

void TestChatStateQueries::nameOrderComparesComposedScalarValues()
{
    ChatState state;
    // Decomposed "É" must sort as the composed letter, not as "E"; "ｚ" (U+FF5A)
    // precedes "𝒜" (U+1D49C) by scalar value though not by UTF-16 unit.
    const QStringList names{u"𝒜lfa"_s, u"ｚeta"_s, u"E\u0301mile"_s, u"anna"_s, u"Zoe"_s, u"Ernesto"_s};
    for (qsizetype i = 0; i < names.size(); ++i)
        state.users.insert(u"u%1"_s.arg(i), user(u"u%1"_s.arg(i), names.at(i)));

    // The first letters ascend by scalar value: E is U+0045, Z U+005A, a U+0061 and the composed É
    // U+00C9, which is why "Émile" follows "anna". In UTF-16 units the last two would swap, since
    // the surrogate D835 is below FF5A. Unlike conversation titles, names are compared with regard
    // to case.
    QCOMPARE(namesOf(state.staffUsers()),
             (QStringList{u"Ernesto"_s, u"Zoe"_s, u"anna"_s, u"E\u0301mile"_s, u"ｚeta"_s, u"𝒜lfa"_s}));
}

void TestChatStateQueries::peopleLists()
{
    ChatState state = organisation();
    state.users[u"s2"_s].name = u"Bruno"_s;
    state.users[u"me"_s].name = u"Carla"_s;
    // The separate copy of the signed-in user has to follow the change in the users map.
    state.me->name = u"Carla"_s;
    Conversation group = conversation(u"g"_s);
    group.kind = ConversationKind::Group;
    // Neither sorted by name nor fully known: "gone" has no user record.
    group.memberIDs = QList<QString>{u"k1a"_s, u"gone"_s, meID, u"s2"_s};
    state.conversations.insert(group.id, group);
    state.conversations.insert(u"d"_s, conversation(u"d"_s));

    // Members come sorted by name and include the signed-in user, while the identifier without a
    // record is left out.
    QCOMPARE(namesOf(state.members(u"g"_s)), (QStringList{u"Bruno"_s, u"Carla"_s, u"k1a"_s}));
    // A conversation without listed members gives an empty list, just as an unknown one does.
    QCOMPARE(state.members(u"d"_s), QList<User>());
    QCOMPARE(state.members(u"unknown"_s), QList<User>());
    // Only users of the asked company appear, so "k2a" is missing.
    QCOMPARE(namesOf(state.clientUsers(u"k1"_s)), (QStringList{u"k1a"_s, u"k1b"_s}));
    QCOMPARE(namesOf(state.staffUsers()), (QStringList{u"Bruno"_s, u"Carla"_s}));
}

void TestChatStateQueries::delivery_data()
{
    QTest::addColumn<Role>("myRole");
    QTest::addColumn<bool>("isGroup");
    QTest::addColumn<std::optional<QString>>("clientID");
    QTest::addColumn<Marks>("reads");
    QTest::addColumn<Marks>("delivered");
    QTest::addColumn<QStringList>("participants");
    QTest::addColumn<Delivery>("expected");

    const std::optional<QString> k1 = u"k1"_s;
    // Named and fully typed because the table requires a streamed value to have exactly the type
    // of its column.
    const std::optional<QString> none;
    const QStringList company{u"k1a"_s, u"k1b"_s};
    const QStringList staffSide{u"s2"_s};
    const QStringList members{u"k1a"_s, u"k2a"_s, u"s2"_s};

    // Seq 5 throughout; "me" is staff unless the row says client (then "me" is in company k1).
    QTest::newRow("direct: one client user read")
        << Role::Staff << false << k1 << Marks{{u"k1a"_s, 5}} << Marks{} << company << Delivery::read();
    // A read marker of 4 does not reach seq 5, but one delivery marker at 5 does. On the client
    // side one person is enough.
    QTest::newRow("direct: read below seq, delivered at it")
        << Role::Staff << false << k1 << Marks{{u"k1a"_s, 4}} << Marks{{u"k1b"_s, 5}} << company
        << Delivery::delivered();
    // For a staff user the other side is the company, so the markers of a colleague change
    // nothing, however high they are.
    QTest::newRow("direct: other staff never count")
        << Role::Staff << false << k1 << Marks{{u"s2"_s, 9}} << Marks{{u"s2"_s, 9}} << company << Delivery::sent();
    // An empty other side must not pass as "everyone has read it".
    QTest::newRow("direct without company: nobody on the other side")
        << Role::Staff << false << none << Marks{{u"k1a"_s, 9}} << Marks{} << QStringList() << Delivery::sent();
    // Seen by a client the sides swap, and one staff user who has read is enough.
    QTest::newRow("direct seen by a client: any staff user read")
        << Role::Client << false << k1 << Marks{{u"s2"_s, 5}} << Marks{} << staffSide << Delivery::read();
    // A colleague in the same company is on the reader's own side.
    QTest::newRow("direct seen by a client: own company does not count")
        << Role::Client << false << k1 << Marks{{u"k1b"_s, 5}} << Marks{} << staffSide << Delivery::sent();
    // In a group every other member has to reach the seq, and here the lowest read marker is
    // exactly 5.
    QTest::newRow("group: all read")
        << Role::Staff << true << none << Marks{{u"k1a"_s, 5}, {u"k2a"_s, 6}, {u"s2"_s, 5}} << Marks{} << members
        << Delivery::read();
    // "s2" has neither marker, which holds the message at sent although two others have read it.
    QTest::newRow("group: one member without marks")
        << Role::Staff << true << none << Marks{{u"k1a"_s, 5}, {u"k2a"_s, 5}} << Marks{{u"k1a"_s, 5}} << members
        << Delivery::sent();
    // "k2a" has a delivery marker of only 1, but its read marker of 5 counts as received. "s2" has
    // received but not read, so the group as a whole stops at delivered.
    QTest::newRow("group: some read, the rest received, a read counts as received")
        << Role::Staff << true << none << Marks{{u"k1a"_s, 5}, {u"k2a"_s, 5}} << Marks{{u"k2a"_s, 1}, {u"s2"_s, 5}}
        << members << Delivery::delivered();
}

void TestChatStateQueries::delivery()
{
    QFETCH(Role, myRole);
    QFETCH(bool, isGroup);
    QFETCH(std::optional<QString>, clientID);
    QFETCH(Marks, reads);
    QFETCH(Marks, delivered);
    QFETCH(QStringList, participants);
    QFETCH(Delivery, expected);

    ChatState state = organisation();
    if (myRole == Role::Client) {
        // Both copies of the signed-in user change, so the role is the same wherever the query
        // looks.
        state.me = clientUser(meID, u"k1"_s);
        state.users.insert(meID, *state.me);
    }
    Conversation made = conversation(u"c"_s, 9);
    made.kind = isGroup ? ConversationKind::Group : ConversationKind::Direct;
    made.clientID = clientID;
    if (isGroup)
        made.memberIDs = QList<QString>{u"k1a"_s, meID, u"k2a"_s, u"s2"_s};
    made.reads = reads;
    made.delivered = delivered;
    state.conversations.insert(made.id, made);

    QCOMPARE(state.otherParticipants(u"c"_s), participants);
    QCOMPARE(state.delivery(5, u"c"_s), expected);
    QCOMPARE(state.isRead(5, u"c"_s), expected == Delivery::read());
    QCOMPARE(state.delivery(5, u"unknown"_s), Delivery::sent());
    // Signing out leaves no own side to tell the other from. The answer falls back to sent even in
    // the rows that expected read.
    state.me.reset();
    QCOMPARE(state.otherParticipants(u"c"_s), QList<QString>());
    QCOMPARE(state.delivery(5, u"c"_s), Delivery::sent());
}

void TestChatStateQueries::typingUsers()
{
    ChatState state = organisation();
    const QDateTime now = at(12, 0, 0);
    // "s2" still has one millisecond left, "k1b" expires exactly now and no longer counts, and
    // "gone" is in time but has no user record. The query must skip expired entries itself, since
    // nothing has pruned them.
    state.typing[u"c"_s] = {{u"s2"_s, now.addMSecs(1)},
                            {u"k1a"_s, now.addSecs(3)},
                            {u"k1b"_s, now},
                            {u"gone"_s, now.addSecs(3)}};
    state.users[u"s2"_s].name = u"zeta"_s;

    QCOMPARE(namesOf(state.typingUsers(u"c"_s, now)), (QStringList{u"k1a"_s, u"zeta"_s}));
    QCOMPARE(state.typingUsers(u"other"_s, now), QList<User>());
}

void TestChatStateQueries::nameFallsBackToUtente()
{
    const ChatState state = organisation();
    QCOMPARE(state.name(u"k1a"_s), u"k1a"_s);
    // An unknown identifier yields the generic name and never the raw identifier.
    QCOMPARE(state.name(u"unknown"_s), u"Utente"_s);
}

void TestChatStateQueries::presence_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QStringList>("online");
    QTest::addColumn<bool>("staffOnline");
    QTest::addColumn<bool>("k1Online");

    // The user's own presence does not make the staff count as online.
    QTest::newRow("only me") << true << QStringList{meID} << false << false;
    QTest::newRow("another staff user") << true << QStringList{u"s2"_s} << true << false;
    // With nobody signed in there is no one to leave out, so "me" counts like any other staff
    // user.
    QTest::newRow("signed out: every staff user counts") << false << QStringList{meID} << true << false;
    QTest::newRow("a user of k1") << true << QStringList{u"k1b"_s} << false << true;
    // Presence is looked up per company: a user of k2 says nothing about k1.
    QTest::newRow("a user of another company") << true << QStringList{u"k2a"_s} << false << false;
}

void TestChatStateQueries::presence()
{
    QFETCH(bool, signedIn);
    QFETCH(QStringList, online);
    QFETCH(bool, staffOnline);
    QFETCH(bool, k1Online);

    ChatState state = organisation();
    if (!signedIn)
        state.me.reset();
    state.online = QSet<QString>(online.begin(), online.end());
    QCOMPARE(state.isStaffOnline(), staffOnline);
    QCOMPARE(state.isClientOnline(u"k1"_s), k1Online);
}

void TestChatStateQueries::hasMoreHistory_data()
{
    QTest::addColumn<qint64>("firstCached"); // 0: nothing cached
    QTest::addColumn<qint64>("lastSeq");
    QTest::addColumn<std::optional<qint64>>("historyStart");
    QTest::addColumn<bool>("expected");

    // Without cached messages lastSeq decides: 0 means that there is nothing to fetch, 7 that
    // there is.
    QTest::newRow("nothing cached, lastSeq 0") << qint64(0) << qint64(0) << std::optional<qint64>() << false;
    QTest::newRow("nothing cached, lastSeq 7") << qint64(0) << qint64(7) << std::optional<qint64>() << true;
    // Seqs begin at 1, so nothing can come before this list even if no start is recorded.
    QTest::newRow("from 1, no start") << qint64(1) << qint64(9) << std::optional<qint64>() << false;
    // Seqs 1 to 4 may still exist, because no start rules them out.
    QTest::newRow("from 5, no start") << qint64(5) << qint64(9) << std::optional<qint64>() << true;
    // The recorded start equals the first cached seq, which ends the history although the list
    // does not begin at 1.
    QTest::newRow("from 5, start 5") << qint64(5) << qint64(9) << std::optional<qint64>(5) << false;
}

void TestChatStateQueries::hasMoreHistory()
{
    QFETCH(qint64, firstCached);
    QFETCH(qint64, lastSeq);
    QFETCH(std::optional<qint64>, historyStart);
    QFETCH(bool, expected);

    // With nothing cached the range 1 to 0 is passed, which makes an empty list.
    ChatState state = firstCached > 0 ? stateWith(firstCached, 9, lastSeq) : stateWith(1, 0, lastSeq);
    state.conversations[u"c"_s].lastSeq = lastSeq;
    if (historyStart)
        state.historyStart.insert(u"c"_s, *historyStart);
    QCOMPARE(state.hasMoreHistory(u"c"_s), expected);
    QVERIFY(!state.hasMoreHistory(u"unknown"_s));
}

void TestChatStateQueries::pendingKeepsOutboxOrder()
{
    ChatState state = organisation();
    // Entries of "c", the helper's default conversation, alternate with those of "x". Filtering
    // must drop the latter without disturbing the order of the rest.
    state.outbox = {pending(u"p1"_s), pending(u"x1"_s, u"x"_s), pending(u"p2"_s), pending(u"x2"_s, u"x"_s),
                    pending(u"p3"_s)};
    QList<QString> clientIDs;
    for (const PendingMessage &entry : state.pending(u"c"_s))
        clientIDs.append(entry.clientID);
    QCOMPARE(clientIDs, (QList<QString>{u"p1"_s, u"p2"_s, u"p3"_s}));
}

void TestChatStateQueries::directConversationSkipsGroups()
{
    ChatState state = organisation();
    // This identifier sorts before "b-direct" and both conversations get the same company. A
    // search that looked at the company alone would meet the group first.
    Conversation group = conversation(u"a-group"_s);
    group.kind = ConversationKind::Group;
    group.clientID = u"k1"_s;
    Conversation direct = conversation(u"b-direct"_s);
    direct.clientID = u"k1"_s;
    state.conversations.insert(group.id, group);
    state.conversations.insert(direct.id, direct);

    QCOMPARE(state.directConversation(u"k1"_s), std::optional(direct));
    // No conversation belongs to k2, so there is none to return.
    QVERIFY(!state.directConversation(u"k2"_s));
}

void TestChatStateQueries::quote_data()
{
    QTest::addColumn<std::optional<qint64>>("replyToSeq");
    QTest::addColumn<bool>("quotedDeleted");
    QTest::addColumn<std::optional<QuotedMessage>>("expected");

    const QuotedMessage snapshot{2, u"k1a"_s, u"istantanea"_s, false};
    // Seqs 3..5 are cached; seq 4 is by "s2" with the text "testo 4".
    QTest::newRow("no reply") << std::optional<qint64>() << false << std::optional<QuotedMessage>();
    // The cached message is found by replyToSeq. Its content wins over the snapshot in the reply,
    // which here even describes a different seq.
    QTest::newRow("cached wins over the snapshot")
        << std::optional<qint64>(4) << false << std::optional(QuotedMessage{4, u"s2"_s, u"testo 4"_s, false});
    // Deletion only sets the flag in the quote. The text is still passed on, so the caller has to
    // look at the flag.
    QTest::newRow("cached and deleted")
        << std::optional<qint64>(4) << true << std::optional(QuotedMessage{4, u"s2"_s, u"testo 4"_s, true});
    // Seq 2 lies before the cached range, which leaves the snapshot as the only source.
    QTest::newRow("not cached: the snapshot") << std::optional<qint64>(2) << false << std::optional(snapshot);
}

void TestChatStateQueries::quote()
{
    QFETCH(std::optional<qint64>, replyToSeq);
    QFETCH(bool, quotedDeleted);
    QFETCH(std::optional<QuotedMessage>, expected);

    ChatState state = stateWith(3, 5);
    // A reference into the state, so the edits below change what the query finds. Index 1 is seq 4
    // and index 2 is seq 5.
    QList<ChatMessage> &cached = state.messages[u"c"_s];
    cached[1].authorID = u"s2"_s;
    if (quotedDeleted)
        cached[1].deletedAt = at(13, 0, 0);
    // A copy, so giving it a reply does not alter the cached message.
    ChatMessage reply = cached[2];
    reply.replyToSeq = replyToSeq;
    // Present in every row. In the row without replyToSeq it must be ignored, which shows that the
    // seq decides whether there is a quote at all.
    reply.reply = QuotedMessage{2, u"k1a"_s, u"istantanea"_s, false};
    QCOMPARE(state.quote(reply), expected);
}

void TestChatStateQueries::canChange_data()
{
    QTest::addColumn<qint64>("ageMSecs");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("expected");

    // The window is 86400000 ms, or 24 hours, and its end is exclusive: a message of exactly that
    // age can no longer be changed.
    QTest::newRow("exactly the edit window") << qint64(86400000) << true << false << true << false;
    QTest::newRow("one second less") << qint64(86399000) << true << false << true << true;
    // A negative age puts sentAt five seconds after now, as happens when two clocks differ. The
    // message is still within the window.
    QTest::newRow("sent in the future") << qint64(-5000) << true << false << true << true;
    QTest::newRow("another user's") << qint64(1000) << false << false << true << false;
    QTest::newRow("deleted") << qint64(1000) << true << true << true << false;
    // Without a signed-in user no message counts as one's own, even if its author is "me".
    QTest::newRow("signed out") << qint64(1000) << true << false << false << false;
}

void TestChatStateQueries::canChange()
{
    QFETCH(qint64, ageMSecs);
    QFETCH(bool, mine);
    QFETCH(bool, deleted);
    QFETCH(bool, signedIn);
    QFETCH(bool, expected);

    ChatState state = organisation();
    if (!signedIn)
        state.me.reset();
    const QDateTime now = at(12, 0, 0);
    ChatMessage made = message(u"c"_s, 1, mine ? meID : u"s2"_s);
    // Subtracting the age places the message before now, and a negative age places it after.
    made.sentAt = now.addMSecs(-ageMSecs);
    if (deleted)
        made.deletedAt = now;
    QCOMPARE(state.canChange(made, now), expected);
}

QTEST_GUILESS_MAIN(TestChatStateQueries)
#include "tst_chatstatequeries.moc"
