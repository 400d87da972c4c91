// Search in a conversation: what matches (case, accents, deleted messages), which
// match is active after typing, stepping with wrap-around, and how the matches
// follow the chat without losing the active one.

#include "ChatFixture.h"
#include "controllers/SearchController.h"
#include "session/ChatSession.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestSearchController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matching_data();
    void matching();
    void stepping_data();
    void stepping();
    void openAndClose();
    void matchesFollowTheChat();
};

namespace {

// A search over messages with these texts, the search opened.
struct Searching {
    ChatFixture fixture;
    SearchController search;

    explicit Searching(const QStringList &texts)
    {
        QVERIFY(fixture.start(0, 0));
        for (const QString &text : texts)
            fixture.receive(text);
        QVERIFY(QTest::qWaitFor([&] { return fixture.session()->state().messagesIn(u"c"_s).size() == texts.size(); }));
        search.setModel(fixture.model());
        search.setConversationID(fixture.conversationID());
        search.toggle();
    }
    // The positions (1-based, in text order) of the matching messages.
    QList<int> matched() const
    {
        QList<int> found;
        const QList<ChatMessage> held = fixture.session()->state().messagesIn(u"c"_s);
        for (const QString &key : search.matches()) {
            for (qsizetype i = 0; i < held.size(); ++i)
                if (key.endsWith(u':' + held.at(i).clientID))
                    found.append(int(i) + 1);
        }
        return found;
    }
};

} // namespace

void TestSearchController::matching_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("matched");
    QTest::addColumn<QString>("counter"); // position "di" count, or empty

    const QStringList cities{u"La Città"_s, u"altro"_s, u"CITTA!"_s, u"una città"_s};
    QTest::newRow("case and accents, newest active") << cities << u"citta"_s << QList<int>{1, 3, 4} << u"3 di 3"_s;
    QTest::newRow("blanks around are ignored") << cities << u"  città\n"_s << QList<int>{1, 3, 4} << u"3 di 3"_s;
    QTest::newRow("blanks only") << cities << u"   "_s << QList<int>{} << QString();
    QTest::newRow("no match") << cities << u"mare"_s << QList<int>{} << QString();
    QTest::newRow("inside words") << QStringList{u"Buongiorno"_s, u"giorno"_s} << u"GIOR"_s << QList<int>{1, 2}
                                  << u"2 di 2"_s;
}

void TestSearchController::matching()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, query);
    QFETCH(QList<int>, matched);
    QFETCH(QString, counter);
    Searching searching(texts);
    searching.search.setQuery(query);
    QCOMPARE(searching.matched(), matched);
    const SearchController &search = searching.search;
    QCOMPARE(search.count() ? QString::number(search.position()) + u" di "_s + QString::number(search.count())
                            : QString(),
             counter);
    QCOMPARE(search.activeKey(), matched.isEmpty() ? QString() : search.matches().last());
}

void TestSearchController::stepping_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("position");

    QTest::newRow("older") << QList<int>{-1} << 2;
    QTest::newRow("older wraps to newest") << QList<int>{-1, -1, -1} << 3;
    QTest::newRow("newer wraps to oldest") << QList<int>{1} << 1;
    QTest::newRow("there and back") << QList<int>{-1, -1, 1} << 2;
}

void TestSearchController::stepping()
{
    QFETCH(QList<int>, steps);
    QFETCH(int, position);
    Searching searching({u"mela"_s, u"pera"_s, u"mela verde"_s, u"mela rossa"_s});
    searching.search.setQuery(u"mela"_s);
    for (int step : steps)
        searching.search.step(step);
    QCOMPARE(searching.search.position(), position);
    QCOMPARE(searching.search.activeKey(), searching.search.matches().at(position - 1));

    // A new text starts at the newest match again.
    searching.search.setQuery(u"mela "_s);
    QCOMPARE(searching.search.position(), 3);
}

void TestSearchController::openAndClose()
{
    Searching searching({u"mela"_s});
    SearchController &search = searching.search;
    search.setQuery(u"mela"_s);
    QCOMPARE(search.count(), 1);
    search.toggle(); // Ctrl+F closes and empties
    QVERIFY(!search.isSearching());
    QCOMPARE(search.query(), QString());
    QCOMPARE(search.count(), 0);
    QCOMPARE(search.trimmedQuery(), QString());
    search.toggle();
    QVERIFY(search.isSearching());
    QCOMPARE(search.query(), QString());

    search.setQuery(u"\n\n"_s);
    QVERIFY(search.showsStatus()); // line breaks show the notice…
    QCOMPARE(search.count(), 0);   // …and match nothing
    search.setQuery(u" \t"_s);
    QVERIFY(!search.showsStatus());
    search.close();
    QVERIFY(!search.isSearching());
    search.step(1); // nothing to step through
    QCOMPARE(search.position(), 0);
}

void TestSearchController::matchesFollowTheChat()
{
    Searching searching({u"mela"_s, u"mela"_s, u"mela"_s});
    SearchController &search = searching.search;
    search.setQuery(u"mela"_s);
    QCOMPARE(search.position(), 3);

    // Deleted messages stop matching; the active one is kept within the shorter list.
    ChatMessage deleted = searching.fixture.peer().messages[u"c"_s].last();
    deleted.deletedAt = QDateTime::currentDateTimeUtc();
    deleted.text.clear();
    deleted.revision += 1;
    searching.fixture.app().transport->last()->deliver(ServerFrame::messageUpdated(MessageEvent{deleted}));
    QTRY_COMPARE(search.count(), 2);
    QCOMPARE(search.position(), 2);

    // Only a new text resets the active index: kept at 2, it now names the newcomer.
    searching.fixture.receive(u"mela"_s);
    QTRY_COMPARE(search.count(), 3);
    QCOMPARE(search.position(), 3);
}

QTEST_MAIN(TestSearchController)

#include "tst_searchcontroller.moc"
