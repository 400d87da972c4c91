/*
 * Checks how ChatState is written as JSON and read back: the keys, an exact round trip, trimming
 * while writing, shared text buffers and the refusal of malformed input. fullState() builds the
 * same filled state on every call, so it serves both as input and as the reference to compare
 * with. Who is online or typing is never stored, and withoutTransient() removes it from an
 * expected value. The last tests guard two rules that these comparisons rely on: empty lists are
 * not kept, and a copy does not follow its original.
 */
#include "ChatStateFixture.h"

#include "wire/ServerPayloads.h"
#include "wire/WireCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ChatStateFixture;

namespace {

// A state touching every stored field, with instants to the millisecond.
ChatState fullState()
{
    // Caches seqs 3 to 6 while lastSeq is 9, so the stored list is shorter than the history it
    // belongs to.
    ChatState state = stateWith(3, 6, 9);
    state.organization = u"Studio Rossi"_s;
    state.clients.insert(u"k"_s, ClientCompany{u"k"_s, u"Ditta"_s, u"note"_s, at(9, 0, 0, 123)});
    Conversation &c = state.conversations[u"c"_s];
    c.lastMessage = message(u"c"_s, 9);
    // The milliseconds matter: a form that stored whole seconds would fail the round trip.
    c.lastMessage->editedAt = at(12, 1, 2, 345);
    c.reads = {{meID, 5}, {otherID, 9}};
    c.delivered = {{meID, 6}};
    c.revision = 4;
    state.messages[u"c"_s][1].reactions = {Reaction{u"👍"_s, {meID, otherID}}};
    state.historyStart.insert(u"c"_s, 3);
    // One entry with the optional fields set and one without them, so both forms are written and
    // read.
    PendingMessage failed = pending(u"b"_s);
    failed.failure = u"Rifiutato"_s;
    failed.replyToSeq = 4;
    state.outbox = {pending(u"a"_s), failed};
    state.revisions.insert(u"c"_s, 4);
    return state;
}

// Takes its argument by value, so the caller's state keeps its transient fields.
ChatState withoutTransient(ChatState state)
{
    state.online.clear();
    state.typing.clear();
    return state;
}

} // namespace

class TestChatStateStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyStateIsWrittenWithEightKeys();
    void storedFormRoundTrips();
    void trimmedFormIsTheSnapshots_data();
    void trimmedFormIsTheSnapshots();
    void readIdentifiersShareTheirText();
    void missingAndNullKeysReadAsEmpty();
    void wrongKindFailsTheWholeRead_data();
    void wrongKindFailsTheWholeRead();
    void emptyListsAndMapsAreNeverKept();
    void copiesAreIndependent();
};

void TestChatStateStorage::emptyStateIsWrittenWithEightKeys()
{
    const QJsonObject json = ChatState().toJson();
    // The key "me" is missing because nobody is signed in. The other eight are written even when
    // they are empty.
    QCOMPARE(json.keys(), (QStringList{u"clients"_s, u"conversations"_s, u"historyStart"_s, u"messages"_s,
                                       u"organization"_s, u"outbox"_s, u"revisions"_s, u"users"_s}));
    QCOMPARE(json.value("organization"_L1), QJsonValue(u""_s));
    QCOMPARE(json.value("outbox"_L1), QJsonValue(QJsonArray()));
    for (const auto key : {"clients"_L1, "conversations"_L1, "historyStart"_L1, "messages"_L1, "revisions"_L1, "users"_L1})
        QCOMPARE(json.value(key), QJsonValue(QJsonObject()));
    // The opposite direction: an object without keys reads as the same empty state.
    QCOMPARE(ChatState::fromJson(QJsonObject()), ChatState());
}

void TestChatStateStorage::storedFormRoundTrips()
{
    ChatState state = fullState();
    // Filled in on purpose, so that the checks below prove the two fields are left out and not
    // merely empty.
    state.online = {otherID};
    state.typing[u"c"_s].insert(otherID, at(12, 0, 6));

    const QByteArray bytes = WireCoding::encode(state);
    const QJsonObject json = WireCoding::decodeObject(bytes);
    QVERIFY(json.contains("me"_L1));
    QVERIFY(!json.contains("online"_L1));
    QVERIFY(!json.contains("typing"_L1));
    QCOMPARE(json.value("messages"_L1)[u"c"_s].toArray().size(), 4);
    QCOMPARE(json.value("historyStart"_L1)[u"c"_s], QJsonValue(3));

    const ChatState read = WireCoding::decode<ChatState>(bytes);
    QCOMPARE(read, withoutTransient(state));
    // Writing the state that was read gives the same bytes again, so nothing is lost or reordered
    // on the way.
    QCOMPARE(WireCoding::encode(read), bytes);
    // The form Qt's own writer gives the same content.
    QCOMPARE(QJsonDocument::fromJson(bytes).toJson(QJsonDocument::Compact), bytes);
}

void TestChatStateStorage::trimmedFormIsTheSnapshots_data()
{
    QTest::addColumn<qsizetype>("limit");
    QTest::newRow("none kept") << qsizetype(0);
    QTest::newRow("below zero") << qsizetype(-3);
    QTest::newRow("one") << qsizetype(1);
    // Conversation "c" has four messages and "d" two, so a limit of 3 drops only seq 3 of "c".
    QTest::newRow("cuts the longest only") << qsizetype(3);
    QTest::newRow("cuts nothing") << qsizetype(200);
}

// Saving writes the snapshot's stored form without making the snapshot.
void TestChatStateStorage::trimmedFormIsTheSnapshots()
{
    QFETCH(qsizetype, limit);
    ChatState state = fullState();
    state.messages.insert(u"d"_s, run(u"d"_s, 1, 2));
    state.messages.insert(u"e"_s, {}); // never kept, but writing must not trip on it
    state.online = {otherID};
    state.typing[u"c"_s].insert(otherID, at(12, 0, 6));

    JsonWriter writer;
    state.writeJson(writer, limit);
    // Compared byte for byte, so a change to what storageSnapshot keeps has to be made in
    // writeJson as well.
    QCOMPARE(writer.take(), WireCoding::encode(state.storageSnapshot(limit)));
}

// Equal identifiers of one long reading, a saved state, share one buffer; other texts do not.
void TestChatStateStorage::readIdentifiersShareTheirText()
{
    ChatState state = fullState();
    // Replaces the whole list, so the reply and the reaction are set again on the new messages
    // below.
    state.messages[u"c"_s] = run(u"c"_s, 1, 300);
    state.messages[u"c"_s][0].reply = QuotedMessage{2, otherID, u"prima"_s, false};
    state.messages[u"c"_s][1].reactions = {Reaction{u"👍"_s, {meID, otherID}}};
    // Being const, the state cannot detach its containers while it is read, and the buffers stay
    // where decoding put them.
    const ChatState read = WireCoding::decode<ChatState>(WireCoding::encode(state));
    const QString &key = read.conversations.firstKey();
    const Conversation &conversation = read.conversations.first();
    const QList<ChatMessage> &cached = read.messages.value(key);
    QCOMPARE(cached.size(), 300);
    // constData() gives the address of the buffer. Equal addresses mean shared storage, which a
    // comparison of the strings could not show.
    QCOMPARE(conversation.id.constData(), key.constData());
    QCOMPARE(read.messages.constBegin().key().constData(), key.constData());
    QCOMPARE(read.outbox.first().conversationID.constData(), key.constData());
    for (const ChatMessage &message : cached) {
        QCOMPARE(message.conversationID.constData(), key.constData());
        // Author identifiers share the buffer of the matching key in the users map, and so do
        // those in replies, markers and reactions checked below.
        QCOMPARE(message.authorID.constData(), read.users.find(message.authorID).key().constData());
    }
    QCOMPARE(cached[0].reply->authorID.constData(), read.users.find(otherID).key().constData());
    QCOMPARE(conversation.reads.find(meID).key().constData(), read.me->id.constData());
    QCOMPARE(cached[1].reactions.first().userIDs.first().constData(), read.me->id.constData());
    // The counterpart: different texts must not end up in one buffer.
    QVERIFY(cached[0].text.constData() != cached[1].text.constData());
    QVERIFY(cached[0].id.constData() != cached[0].clientID.constData());
}

void TestChatStateStorage::missingAndNullKeysReadAsEmpty()
{
    QJsonObject json = fullState().toJson();
    // keys() returns a separate list, so the object can be changed during the loop.
    for (const QString &key : json.keys())
        json.insert(key, QJsonValue::Null);
    // Keys of the transient fields, or unknown ones, are ignored.
    json.insert("online"_L1, QJsonArray{u"u2"_s});
    json.insert("typing"_L1, QJsonObject{{u"c"_s, QJsonObject{{u"u2"_s, u"2024-05-01T12:00:06.000Z"_s}}}});
    // Keys are case-sensitive. Taken for "me", the number would make the reading fail.
    json.insert("Me"_L1, 7);
    QCOMPARE(ChatState::fromJson(json), ChatState());
}

void TestChatStateStorage::wrongKindFailsTheWholeRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");

    QTest::newRow("me as text") << u"me"_s << QJsonValue(u"me"_s);
    // A user needs a name, so having the right kind of value is not enough.
    QTest::newRow("me without a name") << u"me"_s << QJsonValue(QJsonObject{{u"id"_s, u"me"_s}, {u"role"_s, u"staff"_s}});
    QTest::newRow("organization as number") << u"organization"_s << QJsonValue(3);
    QTest::newRow("users as array") << u"users"_s << QJsonValue(QJsonArray());
    QTest::newRow("user as text") << u"users"_s << QJsonValue(QJsonObject{{u"u2"_s, u"u2"_s}});
    QTest::newRow("clients as text") << u"clients"_s << QJsonValue(u"k"_s);
    QTest::newRow("conversations as array") << u"conversations"_s << QJsonValue(QJsonArray());
    QTest::newRow("messages list as object") << u"messages"_s << QJsonValue(QJsonObject{{u"c"_s, QJsonObject()}});
    QTest::newRow("message without seq") << u"messages"_s
                                         << QJsonValue(QJsonObject{{u"c"_s, QJsonArray{QJsonObject{{u"id"_s, u"x"_s}}}}});
    // Text that looks like a number is not converted.
    QTest::newRow("historyStart as text") << u"historyStart"_s << QJsonValue(QJsonObject{{u"c"_s, u"3"_s}});
    // A seq has to be whole, and 3.5 is refused instead of being rounded.
    QTest::newRow("historyStart fractional") << u"historyStart"_s << QJsonValue(QJsonObject{{u"c"_s, 3.5}});
    QTest::newRow("outbox as object") << u"outbox"_s << QJsonValue(QJsonObject());
    QTest::newRow("outbox entry without text") << u"outbox"_s
                                               << QJsonValue(QJsonArray{QJsonObject{{u"clientID"_s, u"a"_s}}});
    QTest::newRow("revisions as array") << u"revisions"_s << QJsonValue(QJsonArray{1});
}

void TestChatStateStorage::wrongKindFailsTheWholeRead()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);

    // The rest of the object is valid, so the exception can only come from the one key that is
    // replaced. No partly filled state is returned.
    QJsonObject json = fullState().toJson();
    json.insert(key, value);
    QVERIFY_THROWS_EXCEPTION(DecodingError, ChatState::fromJson(json));
}

void TestChatStateStorage::emptyListsAndMapsAreNeverKept()
{
    // An empty cached list and no list mean the same, and so do an empty typing
    // map and none; the state never keeps the empty form, so they compare equal.
    const ChatState reference = stateWith(1, 0, 5);

    QJsonObject json = reference.toJson();
    json.insert("messages"_L1, QJsonObject{{u"c"_s, QJsonArray()}});
    QCOMPARE(ChatState::fromJson(json), reference);

    ChatState paged = reference;
    // A history page without messages must not leave an empty list for "c".
    paged.applyHistory(HistoryPage{u"r"_s, u"c"_s, {}, true}, HistoryDirection::latest());
    QCOMPARE(paged, reference);

    ChatState typed = reference;
    typed.setTyping(TypingEvent{u"c"_s, otherID, true}, at(12, 0, 0));
    // Expiry, clearing and going offline each remove the last typist, and each has to take the
    // conversation's map along.
    typed.pruneTyping(at(12, 0, 6));
    QCOMPARE(typed, reference);
    typed.setTyping(TypingEvent{u"c"_s, otherID, true}, at(12, 0, 0));
    typed.clearTyping(otherID, u"c"_s);
    QCOMPARE(typed, reference);
    typed.setTyping(TypingEvent{u"c"_s, otherID, true}, at(12, 0, 0));
    typed.setPresence(otherID, false);
    QCOMPARE(typed, reference);

    // A welcome treats an empty list as no cache and leaves none behind.
    ChatState welcomed = reference;
    // Put in by hand, since the state's own methods do not leave such a list.
    welcomed.messages.insert(u"c"_s, {});
    // The fields are given by position, so their order must follow the declaration of Welcome.
    welcomed.applyWelcome(Welcome{u"t"_s, *reference.me, {}, reference.users.values(), {},
                                  {reference.conversations.value(u"c"_s)}, {}});
    QVERIFY(!welcomed.messages.contains(u"c"_s));
    QCOMPARE(welcomed.revisions.value(u"c"_s), 0);
}

void TestChatStateStorage::copiesAreIndependent()
{
    ChatState original = fullState();
    const ChatState copy = original;
    QCOMPARE(copy, original);

    // The changes reach into several containers, nested ones included. Qt containers share their
    // data until one side writes, so each write has to detach from the copy.
    original.insert(message(u"c"_s, 7));
    original.markRead(u"c"_s);
    original.typing[u"c"_s].insert(otherID, at(12, 0, 6));
    original.outbox.clear();

    // Compared with a newly built state, because the original has changed and can no longer serve
    // as the reference.
    QCOMPARE(copy, fullState());
    QVERIFY(copy != original);
}

QTEST_GUILESS_MAIN(TestChatStateStorage)
#include "tst_chatstatestorage.moc"
