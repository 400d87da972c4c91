// The message list's model: rows keep their identity through acknowledgements, edits
// and reorderings, a change touches only the rows it concerns, and the model is never
// reset; rows of others keyed by author, the unread divider fixed once.

#include "ChatFixture.h"
#include "ChatStateFixture.h"
#include "MidnightZone.h"
#include "controllers/ArrivalAnnouncer.h"
#include "controllers/TimelineModel.h"
#include "session/ChatSession.h"
#include "wire/WireProtocol.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ChatStateFixture;

Q_DECLARE_METATYPE(QList<ChatState>)
Q_DECLARE_METATYPE(ChatState)

namespace {

QStringList keysOf(const TimelineModel &model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys.append(model.data(model.index(row), TimelineModel::KeyRole).toString());
    return keys;
}

// Everything the rows show, to compare a model that was changed step by step with one
// built at once.
QStringList contentOf(const TimelineModel &model)
{
    QStringList content;
    const auto roles = model.roleNames();
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList fields;
        for (auto role = roles.cbegin(); role != roles.cend(); ++role)
            fields.append(QString::fromUtf8(role.value()) + u'='
                          + model.data(model.index(row), role.key()).toString());
        content.append(fields.join(u';'));
    }
    return content;
}

ChatState base()
{
    ChatState state = stateWith(1, 4);
    for (ChatMessage &held : state.messages[u"c"_s])
        held.sentAt = at(12, 0, 0).addSecs(held.seq * 60);
    return state;
}

ChatMessage mine(qint64 seq, const QString &clientID)
{
    ChatMessage made = message(u"c"_s, seq, meID);
    made.clientID = clientID;
    made.sentAt = at(12, 0, 0).addSecs(seq * 60);
    return made;
}

PendingMessage outgoing(const QString &clientID, int minute)
{
    PendingMessage made = pending(clientID);
    made.createdAt = at(12, minute, 0);
    return made;
}

// The model as the chat screen makes it, over the fixture's conversation.
void show(TimelineModel &model, ChatFixture &fixture)
{
    model.setModel(fixture.model());
    model.setConversationID(fixture.conversationID());
    model.componentComplete();
}

void store(ChatState &state, const ChatMessage &stored)
{
    state.messages[u"c"_s].append(stored);
    state.conversations[u"c"_s].lastSeq = stored.seq;
    state.removePending(stored.clientID);
}

} // namespace

class TestTimelineModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void difference_data();
    void difference();
    void followsTheChange_data();
    void followsTheChange();
    void authorsSharingAClientIdentifier();
    void unreadDividerIsFixedOnce();
    void otherRowsReadMessageRolesEmpty();
    void newCountAndTyping();
    void rowsHoldTheRecentMessages();
    void quotesReachBeyondTheRows();
    void unreadStayInTheRows();
    void dayLabelsTurnAtMidnight();
    void changesCloseWithTheirWindow();
    void arrivalsAreAnnounced();
};

void TestTimelineModel::difference_data()
{
    QTest::addColumn<QList<ChatState>>("states");
    QTest::addColumn<QStringList>("kept");   // keys whose row must survive every step
    QTest::addColumn<bool>("moves");

    const ChatState start = base();

    ChatState sending = start;
    sending.outbox.append(outgoing(u"p1"_s, 30));
    ChatState acknowledged = sending;
    store(acknowledged, mine(5, u"p1"_s));
    QTest::newRow("acknowledgement keeps the row") << QList<ChatState>{start, sending, acknowledged}
                                                   << QStringList{u"mine:p1"_s} << false;

    // Two sends, the second acknowledged first: it moves before the one still pending.
    ChatState two = start;
    two.outbox.append(outgoing(u"p1"_s, 30));
    two.outbox.append(outgoing(u"p2"_s, 31));
    ChatState secondFirst = two;
    store(secondFirst, mine(5, u"p2"_s));
    ChatState both = secondFirst;
    store(both, mine(6, u"p1"_s));
    QTest::newRow("out-of-order acknowledgements move")
        << QList<ChatState>{two, secondFirst, both} << QStringList{u"mine:p1"_s, u"mine:p2"_s} << true;

    ChatState older = start;
    older.messages[u"c"_s] = run(u"c"_s, 1, 4);
    ChatState recent = stateWith(3, 4);
    QTest::newRow("older page above") << QList<ChatState>{recent, older}
                                      << QStringList{u"from:u2:client-c-3"_s} << false;

    ChatState edited = start;
    edited.messages[u"c"_s][1].text = u"corretto"_s;
    edited.messages[u"c"_s][1].editedAt = at(13, 0, 0);
    ChatState reacted = edited;
    reacted.messages[u"c"_s][2].reactions = {Reaction{u"👍"_s, {meID}}};
    ChatState deleted = reacted;
    deleted.messages[u"c"_s][3].deletedAt = at(13, 1, 0);
    QTest::newRow("edits, reactions, deletion change rows in place")
        << QList<ChatState>{start, edited, reacted, deleted} << QStringList{u"from:u2:client-c-2"_s} << false;

    ChatState discarded = sending;
    discarded.removePending(u"p1"_s);
    QTest::newRow("discarded send leaves") << QList<ChatState>{start, sending, discarded}
                                           << QStringList{u"from:u2:client-c-4"_s} << false;

    ChatState nextDay = start;
    ChatMessage late = message(u"c"_s, 5);
    late.sentAt = at(12, 0, 0).addDays(1);
    nextDay.messages[u"c"_s].append(late);
    QTest::newRow("a new day gets its separator") << QList<ChatState>{start, nextDay}
                                                  << QStringList{u"from:u2:client-c-1"_s} << false;
}

void TestTimelineModel::difference()
{
    QFETCH(QList<ChatState>, states);
    QFETCH(QStringList, kept);
    QFETCH(bool, moves);

    TimelineModel model;
    model.setConversationID(u"c"_s);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

    model.showState(states.first());
    QList<QPersistentModelIndex> persistent;
    for (const QString &key : kept) {
        // A key may appear only later (a send): follow it from its first row.
        persistent.append(model.indexOfKey(key) >= 0 ? QPersistentModelIndex(model.index(model.indexOfKey(key)))
                                                     : QPersistentModelIndex());
    }
    for (const ChatState &state : states.sliced(1)) {
        model.showState(state);
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (!persistent.at(i).isValid() && model.indexOfKey(kept.at(i)) >= 0)
                persistent[i] = model.index(model.indexOfKey(kept.at(i)));
            if (persistent.at(i).isValid())
                QCOMPARE(persistent.at(i).data(TimelineModel::KeyRole).toString(), kept.at(i));
        }
    }
    for (const QPersistentModelIndex &index : std::as_const(persistent))
        QVERIFY(index.isValid());

    TimelineModel fresh;
    fresh.setConversationID(u"c"_s);
    fresh.showState(states.last());
    QCOMPARE(keysOf(model), keysOf(fresh));
    QCOMPARE(contentOf(model), contentOf(fresh));
    QCOMPARE(resets.size(), 0);
    QCOMPARE(!moved.isEmpty(), moves);
}

void TestTimelineModel::followsTheChange_data()
{
    QTest::addColumn<ChatState>("before");
    QTest::addColumn<ChatState>("after");
    // Rows removed, inserted and changed in place.
    QTest::addColumn<QList<int>>("touched");

    const ChatState start = base();
    const auto arrival = [](ChatState state, const QDateTime &sentAt, const QString &authorID = otherID) {
        ChatMessage made = message(u"c"_s, state.conversations.value(u"c"_s).lastSeq + 1, authorID);
        made.sentAt = sentAt;
        state.insert(made);
        return state;
    };
    QTest::newRow("an arrival joins the group of the row before")
        << start << arrival(start, at(12, 5, 0)) << QList<int>{0, 1, 1};
    QTest::newRow("an arrival on the next day") << start << arrival(start, at(12, 0, 0).addDays(1)) << QList<int>{0, 2, 0};

    ChatState quiet = start;
    quiet.conversations.insert(u"d"_s, conversation(u"d"_s));
    ChatState elsewhere = quiet;
    elsewhere.insert(message(u"d"_s, 1));
    QTest::newRow("a change in another conversation") << quiet << elsewhere << QList<int>{0, 0, 0};

    // In a group of the two of us, my messages follow the other member's receipts.
    ChatState group = start;
    group.conversations[u"c"_s].kind = ConversationKind::Group;
    group.conversations[u"c"_s].memberIDs = QList<QString>{meID, otherID};
    group = arrival(arrival(arrival(group, at(12, 5, 0), meID), at(12, 6, 0), meID), at(12, 7, 0), meID);
    ChatState receipt = group;
    receipt.conversations[u"c"_s].reads.insert(otherID, 6);
    QTest::newRow("a read receipt touches my rows it reaches") << group << receipt << QList<int>{0, 0, 2};

    ChatState renamed = start;
    renamed.users[otherID].name = u"Bruna"_s;
    // Every message of the renamed author: a screen reader says the name on each.
    QTest::newRow("a new name touches the rows that say it") << start << renamed << QList<int>{0, 0, 4};

    // The rows hold the newest 200 messages: one more pushes the oldest out.
    ChatState full = stateWith(1, TimelineModel::recentMessages + 5);
    QTest::newRow("an arrival slides the rows held")
        << full << arrival(full, full.messages.value(u"c"_s).constLast().sentAt.addSecs(1)) << QList<int>{1, 1, 2};
}

void TestTimelineModel::followsTheChange()
{
    QFETCH(ChatState, before);
    QFETCH(ChatState, after);
    QFETCH(QList<int>, touched);

    TimelineModel model;
    model.setConversationID(u"c"_s);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.showState(before);
    QList<int> counted{0, 0, 0};
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex &, int first, int last) { counted[0] += last - first + 1; });
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex &, int first, int last) { counted[1] += last - first + 1; });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex &first, const QModelIndex &last) { counted[2] += last.row() - first.row() + 1; });
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    model.showState(after);

    TimelineModel fresh;
    fresh.setConversationID(u"c"_s);
    fresh.showState(after);
    QCOMPARE(keysOf(model), keysOf(fresh));
    QCOMPARE(contentOf(model), contentOf(fresh));
    QCOMPARE(counted, touched);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(moves.size(), 0);
}

void TestTimelineModel::authorsSharingAClientIdentifier()
{
    ChatState state = base();
    state.users.insert(u"u3"_s, user(u"u3"_s));
    QList<ChatMessage> &held = state.messages[u"c"_s];
    held.removeFirst();
    held[0].clientID = u"same"_s;
    held[1].clientID = u"same"_s;
    held[1].authorID = u"u3"_s;

    TimelineModel model;
    model.setConversationID(u"c"_s);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.showState(state);
    const int anna = model.indexOfKey(u"from:u2:same"_s);
    const int bruno = model.indexOfKey(u"from:u3:same"_s);
    QVERIFY(anna >= 0 && bruno >= 0 && anna != bruno);
    const QPersistentModelIndex annaRow = model.index(anna);

    // An older page arriving does not make the two swap keys.
    ChatState older = state;
    older.messages[u"c"_s].prepend(message(u"c"_s, 1));
    model.showState(older);
    QCOMPARE(annaRow.data(TimelineModel::SeqRole).toLongLong(), 2);
    QCOMPARE(model.data(model.index(model.indexOfKey(u"from:u3:same"_s)), TimelineModel::SeqRole).toLongLong(), 3);
}

void TestTimelineModel::unreadDividerIsFixedOnce()
{
    ChatFixture fixture;
    QVERIFY(fixture.start(7, 7, 3));
    TimelineModel model;
    show(model, fixture);
    QCOMPARE(model.unreadAfter(), 3);
    QCOMPARE(model.data(model.index(model.indexOfKey(TimelineModel::unreadKey)), TimelineModel::UnreadTextRole),
             u"2 messaggi non letti"_s);

    // Reading the conversation does not move the divider; only sending removes it.
    fixture.session()->markRead(fixture.conversationID());
    QCOMPARE(model.unreadAfter(), 3);
    QVERIFY(model.indexOfKey(TimelineModel::unreadKey) >= 0);
    model.clearUnreadMarker();
    QCOMPARE(model.indexOfKey(TimelineModel::unreadKey), -1);
}

// A day or the divider, read through a message's roles (as a reused row does on its
// way out), gives each role empty but with the type a message gives it: QML assigns
// nothing else to the bubble's properties.
void TestTimelineModel::otherRowsReadMessageRolesEmpty()
{
    ChatFixture fixture;
    QVERIFY(fixture.start(7, 7, 3));
    TimelineModel model;
    show(model, fixture);
    const QModelIndex divider = model.index(model.indexOfKey(TimelineModel::unreadKey));
    QModelIndex message;
    for (int row = 0; row < model.rowCount() && !message.isValid(); ++row) {
        if (model.data(model.index(row), TimelineModel::KindRole).toInt() == int(TimelineModel::Message))
            message = model.index(row);
    }
    QVERIFY(divider.isValid() && message.isValid());

    const QHash<int, QByteArray> roles = model.roleNames();
    for (auto role = roles.cbegin(); role != roles.cend(); ++role) {
        const QVariant given = model.data(message, role.key());
        if (role.key() == TimelineModel::DayLabelRole || role.key() == TimelineModel::UnreadTextRole)
            continue;
        const QVariant empty = model.data(divider, role.key());
        QVERIFY2(empty.metaType() == given.metaType(), role.value().constData());
        if (role.key() != TimelineModel::KeyRole && role.key() != TimelineModel::KindRole
            && role.key() != TimelineModel::ReactionsRole && role.key() != TimelineModel::DeliveryRole)
            QVERIFY2(empty == QVariant(given.metaType()), role.value().constData());
    }
}

void TestTimelineModel::newCountAndTyping()
{
    ChatFixture fixture;
    QVERIFY(fixture.start(4, 4));
    TimelineModel model;
    show(model, fixture);
    model.markSeen();
    QCOMPARE(model.newCount(), 0);

    fixture.receive(u"uno"_s);
    fixture.receive(u"due"_s, u"u3"_s);
    QTRY_COMPARE(model.newCount(), 2);
    fixture.session()->sendMessage(u"mio"_s, fixture.conversationID());
    QTRY_COMPARE(model.lastSeq(), 7);
    QCOMPARE(model.newCount(), 2); // one's own never counts
    model.markSeen();
    QCOMPARE(model.newCount(), 0);

    fixture.typing(u"u3"_s, true);
    fixture.typing(u"u2"_s, true);
    QTRY_COMPARE(model.typingText(), u"Anna e Bruno stanno scrivendo…"_s);
    fixture.typing(u"u2"_s, false);
    QTRY_COMPARE(model.typingText(), u"Bruno sta scrivendo…"_s);
}

void TestTimelineModel::rowsHoldTheRecentMessages()
{
    const auto messageRows = [](const TimelineModel &model) {
        int count = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            count += model.data(model.index(row), TimelineModel::KindRole).toInt() == TimelineModel::Message;
        return count;
    };
    ChatFixture fixture;
    QVERIFY(fixture.start(320, 320));
    TimelineModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    show(model, fixture);
    QCOMPARE(messageRows(model), int(TimelineModel::recentMessages));
    QVERIFY(model.hasMoreHistory());

    // Going back widens the rows from the cache, without asking the server.
    const qsizetype asked = fixture.app().transport->last()->sent.size();
    model.loadOlder();
    QCOMPARE(messageRows(model), 300);
    model.loadOlder();
    QCOMPARE(messageRows(model), 320);
    QCOMPARE(fixture.app().transport->last()->sent.size(), asked);

    // Back at the bottom, arrivals do not grow the rows.
    model.keepRecent();
    for (int i = 0; i < 30; ++i)
        fixture.receive(u"ancora"_s);
    QTRY_COMPARE(model.lastSeq(), 350);
    QCOMPARE(messageRows(model), int(TimelineModel::recentMessages));

    // A search match or a quote further back is brought into the rows.
    QVERIFY(model.revealSeq(5));
    QVERIFY(model.indexOfSeq(5) >= 0);
    QVERIFY(!model.revealSeq(999));
}

// The rows hold the newest messages, but a reply quotes the cached message it answers
// wherever it stands: as it is now for a stored reply, at all for one still being sent.
void TestTimelineModel::quotesReachBeyondTheRows()
{
    ChatState state = stateWith(1, TimelineModel::recentMessages + 5);
    state.messages[u"c"_s][1].text = u"corretto"_s;
    ChatMessage &stored = state.messages[u"c"_s].last();
    stored.replyToSeq = 2;
    stored.reply = QuotedMessage{2, otherID, u"com'era"_s, false};
    PendingMessage sending = pending(u"p1"_s);
    sending.replyToSeq = 2;
    state.outbox.append(sending);

    TimelineModel model;
    model.setConversationID(u"c"_s);
    model.showState(state);
    QCOMPARE(model.indexOfSeq(2), -1);
    // Found by what they hold: in some zones a day's row stands between the two.
    for (const int at : {model.indexOfKey(model.lastKey()), model.indexOfSeq(stored.seq)}) {
        const QModelIndex row = model.index(at);
        QVERIFY2(row.data(TimelineModel::HasQuoteRole).toBool(), qPrintable(QString::number(at)));
        QCOMPARE(row.data(TimelineModel::QuoteTextRole).toString(), u"corretto"_s);
    }
}

void TestTimelineModel::unreadStayInTheRows()
{
    ChatFixture fixture;
    QVERIFY(fixture.start(300, 300, 40));
    TimelineModel model;
    show(model, fixture);
    // Every message after the divider is a row, so its count is right.
    QVERIFY(model.indexOfSeq(41) >= 0);
    QCOMPARE(model.data(model.index(model.indexOfKey(TimelineModel::unreadKey)), TimelineModel::UnreadTextRole),
             u"130 messaggi non letti"_s);
}

// "Oggi" turns "Ieri" at midnight, when nothing else has changed.
void TestTimelineModel::dayLabelsTurnAtMidnight()
{
    const auto zone = midnightIn(std::chrono::seconds(3));
    ChatFixture fixture;
    QVERIFY(fixture.start(3, 3));
    TimelineModel model;
    show(model, fixture);
    fixture.receive(u"ancora sveglio?"_s);
    QTRY_COMPARE(model.lastSeq(), 4);
    QPersistentModelIndex today;
    for (int row = 0; row < model.rowCount() && !today.isValid(); ++row) {
        if (model.index(row).data(TimelineModel::DayLabelRole).toString() == u"Oggi"_s)
            today = model.index(row);
    }
    QVERIFY(today.isValid());
    // The timer keeps whole seconds: room for a late shot on a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(today.data(TimelineModel::DayLabelRole).toString(), u"Ieri"_s, 10000);
}

// One's own message can be changed for a day: when that is over, its row says so
// without waiting for anything else to change.
void TestTimelineModel::changesCloseWithTheirWindow()
{
    ChatFixture fixture;
    QVERIFY(fixture.start(3, 3));
    TimelineModel model;
    show(model, fixture);
    const QDateTime sent =
        QDateTime::currentDateTimeUtc().addSecs(2 - std::chrono::seconds(WireProtocol::editWindow).count());
    fixture.receiveReply(u"fatto"_s, 0, meID, sent);
    QTRY_COMPARE(model.lastSeq(), 4);
    const QPersistentModelIndex row = model.index(model.indexOfSeq(4));
    QVERIFY(row.data(TimelineModel::CanChangeRole).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!row.data(TimelineModel::CanChangeRole).toBool(), 10000);
}

// The others' messages reach a screen reader as they come: the first at once, as its
// row is heard; a burst after it as one summary once the quiet spell is over. What was
// there as the screen opened, and one's own, are not announced.
void TestTimelineModel::arrivalsAreAnnounced()
{
    TimelineModel model;
    model.setConversationID(u"c"_s);
    ArrivalAnnouncer announcer;
    announcer.setTimeline(&model);
    QSignalSpy announced(&announcer, &ArrivalAnnouncer::announced);

    ChatState state = base();
    model.showState(state);
    QVERIFY(announced.isEmpty());

    store(state, message(u"c"_s, 5));
    model.showState(state);
    QCOMPARE(announced.size(), 1);
    const QString first = announced.takeFirst().first().toString();
    QCOMPARE(first, model.data(model.index(model.indexOfKey(u"from:u2:client-c-5"_s)), TimelineModel::SpokenRole)
                        .toString());
    QVERIFY(first.contains(u"testo 5"_s));

    // Within the spell: one's own, then two of theirs in two steps.
    store(state, mine(6, u"p6"_s));
    model.showState(state);
    store(state, message(u"c"_s, 7));
    model.showState(state);
    store(state, message(u"c"_s, 8));
    model.showState(state);
    QVERIFY(announced.isEmpty());
    QTRY_COMPARE(announced.size(), 1);
    const QString newest =
        model.data(model.index(model.indexOfKey(u"from:u2:client-c-8"_s)), TimelineModel::SpokenRole).toString();
    QCOMPARE(announced.takeFirst().first().toString(), u"2 nuovi messaggi. "_s + newest);

    // Only one's own: nothing.
    store(state, mine(9, u"p9"_s));
    model.showState(state);
    QTest::qWait(int(ArrivalAnnouncer::quietSpell.count()) + 200);
    QVERIFY(announced.isEmpty());
}

QTEST_MAIN(TestTimelineModel)

#include "tst_timelinemodel.moc"
