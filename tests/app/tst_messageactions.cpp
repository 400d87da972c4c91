// What a message row asks of the session: a failed reaction reaches the row's alert,
// a row gone before the answer, or showing another message by then, hears nothing
// (and nothing crashes); the receipts of the information popover in their order,
// with their status lines.

#include "ChatFixture.h"
#include "ChatStateFixture.h"
#include "controllers/MessageActions.h"
#include "controllers/MessageInfoModel.h"
#include "session/ChatSession.h"
#include "text/DateLabels.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Taken once at program start, so the receipts built by entry() and the label expected in
// statusLines() speak of the same instant, a minute in the past.
const QDateTime readTime = QDateTime::currentDateTimeUtc().addSecs(-60);

// A read receipt counts as delivered too: entry(id, false, true) fills both times, entry(id, true,
// false) only the first. Where both are set they are equal.
ReceiptEntry entry(const QString &userID, bool delivered, bool read)
{
    return ReceiptEntry{userID, delivered || read ? std::optional(readTime) : std::nullopt,
                        read ? std::optional(readTime) : std::nullopt};
}

} // namespace

// The failure tests go through a session and wait on the event loop; the receipt tests call static
// functions of MessageInfoModel on hand-made entries and need no connection.
class TestMessageActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failureReachesTheRow();
    void rowGoneBeforeTheAnswer();
    void failureOnlyForTheMessageShown_data();
    void failureOnlyForTheMessageShown();
    void receiptOrder_data();
    void receiptOrder();
    void statusLines();
};

void TestMessageActions::failureReachesTheRow()
{
    ChatFixture fixture;
    fixture.startUnreachable();
    MessageActions actions;
    actions.setModel(fixture.model());
    actions.setProperty("conversationID", fixture.conversationID());
    actions.setProperty("seq", 1);
    QSignalSpy failed(&actions, &MessageActions::failureChanged);
    actions.toggleReaction(u"👍"_s);
    // The failure arrives after toggleReaction() has returned, so it is polled for. Clearing it
    // takes effect at once and is compared directly.
    QTRY_COMPARE(actions.failure(), u"Non sei collegato al server."_s);
    actions.clearFailure();
    QCOMPARE(actions.failure(), QString());
}

void TestMessageActions::rowGoneBeforeTheAnswer()
{
    ChatFixture fixture;
    QVERIFY(fixture.start(2, 2));
    const auto connection = fixture.app().transport->last();
    // Set before any request is made, so that the requests are still unanswered when the
    // connection drops.
    connection->holdsSends = true;
    // On the heap, so that it can be destroyed while its two requests are still waiting.
    auto *actions = new MessageActions;
    actions->setModel(fixture.model());
    actions->setProperty("conversationID", fixture.conversationID());
    actions->setProperty("seq", 1);
    actions->toggleReaction(u"👍"_s);
    actions->deleteForEveryone();
    auto *info = new MessageInfoModel;
    info->setModel(fixture.model());
    info->setProperty("conversationID", fixture.conversationID());
    info->setProperty("seq", 2);
    info->load();
    delete actions;
    delete info;
    // The connection ends: every waiting request fails and resumes without its row.
    connection->drop();
    QTRY_VERIFY(fixture.session()->status().kind() != ConnectionStatus::Kind::Online);
    // Gives the failed requests time to resume after the status has changed. No comparison
    // follows: the test passes if nothing touches the deleted objects.
    QTest::qWait(50);
}

void TestMessageActions::failureOnlyForTheMessageShown_data()
{
    QTest::addColumn<qint64>("seqWhenAnswered");
    QTest::addColumn<bool>("hearsIt");
    QTest::newRow("same message") << qint64(1) << true;
    // The list reuses rows: by the answer, this one may show another message.
    QTest::newRow("row now shows another") << qint64(2) << false;
}

void TestMessageActions::failureOnlyForTheMessageShown()
{
    QFETCH(qint64, seqWhenAnswered);
    QFETCH(bool, hearsIt);
    ChatFixture fixture;
    QVERIFY(fixture.start(2, 2));
    const auto connection = fixture.app().transport->last();
    connection->holdsSends = true;
    MessageActions actions;
    actions.setModel(fixture.model());
    actions.setProperty("conversationID", fixture.conversationID());
    actions.setProperty("seq", 1);
    actions.toggleReaction(u"👍"_s);
    // Must come between the request and the drop: the reaction was asked for message 1, and the
    // failure finds the row on seqWhenAnswered. In the first row of data this sets 1 again and
    // changes nothing.
    actions.setProperty("seq", seqWhenAnswered);
    connection->drop();
    QTRY_VERIFY(fixture.session()->status().kind() != ConnectionStatus::Kind::Online);
    // An expected failure can be polled for, but its absence can't: that case waits a fixed time
    // before the comparison below.
    if (hearsIt)
        QTRY_VERIFY(!actions.failure().isEmpty());
    else
        QTest::qWait(50);
    QCOMPARE(!actions.failure().isEmpty(), hearsIt);
}

void TestMessageActions::receiptOrder_data()
{
    QTest::addColumn<QList<ReceiptEntry>>("entries");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("read, received, neither") << QList<ReceiptEntry>{entry(u"a"_s, false, false),
                                                                    entry(u"z"_s, true, false),
                                                                    entry(u"b"_s, true, true)}
                                             << QStringList{u"b"_s, u"z"_s, u"a"_s};
    // Both are read, so the names decide: "Zeno" goes before "alba" because Z (U+005A) is lower
    // than a (U+0061). Sorting by user ID would give a, z.
    QTest::newRow("code points, not the locale") << QList<ReceiptEntry>{entry(u"a"_s, true, true),
                                                                        entry(u"z"_s, true, true)}
                                                 << QStringList{u"z"_s, u"a"_s};
    // x1 and x2 are not among the users receiptOrder() puts in the state. They pass ahead of b,
    // though b comes first in the input, and keep their own order.
    QTest::newRow("unknown users first, in reply order")
        << QList<ReceiptEntry>{entry(u"b"_s, true, true), entry(u"x1"_s, true, true), entry(u"x2"_s, true, true)}
        << QStringList{u"x1"_s, u"x2"_s, u"b"_s};
}

void TestMessageActions::receiptOrder()
{
    QFETCH(QList<ReceiptEntry>, entries);
    QFETCH(QStringList, order);
    // The mixed capitals matter: the code point row relies on "alba" in lower case and "Zeno" with
    // a capital.
    ChatState state;
    state.users.insert(u"a"_s, ChatStateFixture::user(u"a"_s, u"alba"_s));
    state.users.insert(u"z"_s, ChatStateFixture::user(u"z"_s, u"Zeno"_s));
    state.users.insert(u"b"_s, ChatStateFixture::user(u"b"_s, u"Bice"_s));
    QStringList shown;
    for (const ReceiptEntry &ordered : MessageInfoModel::ordered(entries, state))
        shown.append(ordered.userID);
    QCOMPARE(shown, order);
}

void TestMessageActions::statusLines()
{
    // Made with the label function rather than written out, since readTime depends on when the
    // tests run.
    const QString time = DateLabels::dayTimeLabel(readTime, QDateTime::currentDateTimeUtc());
    // Both times are set here, and the read one decides the wording.
    QCOMPARE(MessageInfoModel::statusLine(entry(u"a"_s, true, true)), u"Letto "_s + time);
    QCOMPARE(MessageInfoModel::statusLine(entry(u"a"_s, true, false)),
             u"Ricevuto "_s + time + u", non ancora letto"_s);
    // With neither time set, the line carries no time at all.
    QCOMPARE(MessageInfoModel::statusLine(entry(u"a"_s, false, false)), u"Non ancora ricevuto"_s);
}

QTEST_MAIN(TestMessageActions)

#include "tst_messageactions.moc"
