// The client notes: saved once a second after typing stops, and never lost: a waiting
// save goes when the inspector turns to another company or the program ends, an older
// save never speaks for a newer one, and a failed one keeps its text and goes again.

#include "AppModelFixture.h"
#include "OrganizationFixture.h"
#include "WorkspacePeer.h"
#include "controllers/NotesController.h"
#include "controllers/NotesSave.h"
#include "session/ChatSession.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace OrganizationFixture;
using namespace std::chrono_literals;

namespace {

const QString stored = u"Cantiere di via Roma."_s;

// An online staff session on the organisation, and the notes of Edilizia Rinaldi.
struct NotesScene {
    AppModelFixture fixture;
    WorkspacePeer peer{organization()};
    std::unique_ptr<NotesController> notes = std::make_unique<NotesController>();

    NotesScene()
    {
        fixture.transport->refuses = false;
        peer.serve(*fixture.transport);
        fixture.start(organization());
        notes->setSaveDelay(1h);
        notes->setModel(fixture.model.get());
        notes->setClientID(rinaldi);
    }

    bool online() const
    {
        return QTest::qWaitFor([this] { return session()->status() == ConnectionStatus::online(); });
    }
    ChatSession *session() const { return fixture.model->session(); }
    QString storedNotes(const QString &clientID = rinaldi) const
    {
        return session()->state().clients.value(clientID).notes.value_or(QString());
    }
    // The quiet period after the last keystroke ends.
    void pause() const
    {
        if (NotesSave *save = notes->pendingSave())
            save->sendNow();
    }
    // Another staff member saved other notes.
    void serverSays(const QString &text) const
    {
        ClientCompany company = peer.organization.clients.value(rinaldi);
        company.notes = text;
        fixture.transport->last()->deliver(ServerFrame::client({company}));
    }
};

// A "forbidden" answer as the footer tells it: the error's text goes on in lower case
// after the colon.
const QString forbiddenFailure = u"Note non salvate: non hai i permessi per questa operazione."_s;

} // namespace

class TestNotes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void debounce_data();
    void debounce();
    void quietPeriodRunsOnItsOwn();
    void serverUpdates();
    void pendingSaveGoesOnCompanySwitch();
    void olderSaveNeverSpeaksForNewer();
    void olderSaveNeverSpeaksForAnotherCompany();
    void failedSaveKeepsItsText();
    void failedSaveGoesAgainOnReconnection();
    void pendingSaveGoesAtQuit();
    void closedInspectorStillSaves();
    void unknownCompany();
};

void TestNotes::debounce_data()
{
    // Each step sets the editor's text, or "|" ends the quiet period.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("three keystrokes, one request")
        << QStringList{stored + u"a"_s, stored + u"ab"_s, stored + u"abc"_s, u"|"_s}
        << QStringList{stored + u"abc"_s};
    QTest::newRow("typed and deleted: nothing") << QStringList{stored + u"a"_s, stored, u"|"_s} << QStringList();
    QTest::newRow("a pause between, two requests")
        << QStringList{stored + u"a"_s, u"|"_s, stored + u"ab"_s, u"|"_s}
        << QStringList{stored + u"a"_s, stored + u"ab"_s};
    QTest::newRow("emptied") << QStringList{QString(), u"|"_s} << QStringList{QString()};
}

void TestNotes::debounce()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, sent);

    NotesScene scene;
    QVERIFY(scene.online());
    QCOMPARE(scene.notes->notes(), stored);
    for (const QString &step : steps) {
        if (step == u"|"_s)
            scene.pause();
        else
            scene.notes->setNotes(step);
    }
    QTRY_COMPARE(scene.peer.sentNotes(), sent);
    QTRY_VERIFY(!scene.notes->pendingSave());
    QCOMPARE(scene.peer.sentNotes(), sent);
    QCOMPARE(scene.notes->footer(), u"Le vede solo lo staff, mai il cliente."_s);
}

void TestNotes::quietPeriodRunsOnItsOwn()
{
    NotesScene scene;
    QVERIFY(scene.online());
    scene.notes->setSaveDelay(10ms);
    scene.notes->setNotes(u"Ritirare le chiavi"_s);
    QVERIFY(scene.peer.sentNotes().isEmpty());
    QTRY_COMPARE(scene.peer.sentNotes(), QStringList{u"Ritirare le chiavi"_s});
    QCOMPARE(scene.storedNotes(), u"Ritirare le chiavi"_s);
}

void TestNotes::serverUpdates()
{
    NotesScene scene;
    QVERIFY(scene.online());

    // Idle: the editor follows, and nothing goes back.
    scene.serverSays(u"Da Marco"_s);
    QTRY_COMPARE(scene.notes->notes(), u"Da Marco"_s);
    QVERIFY(!scene.notes->pendingSave());

    // While a save waits, the user's text stays and wins.
    scene.notes->setNotes(u"Da Giulia"_s);
    scene.serverSays(u"Da Marco, di nuovo"_s);
    QTRY_COMPARE(scene.storedNotes(), u"Da Marco, di nuovo"_s);
    QCOMPARE(scene.notes->notes(), u"Da Giulia"_s);
    scene.pause();
    QTRY_COMPARE(scene.peer.sentNotes(), QStringList{u"Da Giulia"_s});
    QCOMPARE(scene.notes->notes(), u"Da Giulia"_s);
}

void TestNotes::pendingSaveGoesOnCompanySwitch()
{
    NotesScene scene;
    QVERIFY(scene.online());
    scene.notes->setNotes(u"Scritto in fretta"_s);
    scene.notes->setClientID(conti);

    QTRY_COMPARE(scene.peer.sentNotes(), QStringList{u"Scritto in fretta"_s});
    QCOMPARE(scene.peer.requests.first().get<UpdateClientRequest>().clientID, rinaldi);
    QCOMPARE(scene.notes->notes(), QString());
    QVERIFY(!scene.notes->pendingSave());
}

void TestNotes::olderSaveNeverSpeaksForNewer()
{
    NotesScene scene;
    scene.peer.holds.insert(ClientFrame::Kind::UpdateClient);
    QVERIFY(scene.online());

    // The first save fails while the second still waits: nothing is said yet.
    scene.notes->setNotes(u"A"_s);
    scene.pause();
    QTRY_COMPARE(scene.peer.held.size(), 1);
    scene.notes->setNotes(u"AB"_s);
    scene.peer.refuse(scene.peer.held.takeFirst(), u"forbidden"_s);
    QTRY_VERIFY(scene.storedNotes() != u"A"_s);
    QCOMPARE(scene.notes->saveError(), QString());
    QVERIFY(scene.notes->pendingSave());

    // The second fails, then the first of a later pair succeeds late: the error stays.
    scene.pause();
    QTRY_COMPARE(scene.peer.held.size(), 1);
    const WorkspacePeer::Request second = scene.peer.held.takeFirst();
    scene.notes->setNotes(u"ABC"_s);
    scene.pause();
    QTRY_COMPARE(scene.peer.held.size(), 1);
    const WorkspacePeer::Request third = scene.peer.held.takeFirst();
    scene.peer.refuse(third, u"forbidden"_s);
    QTRY_COMPARE(scene.notes->saveError(), forbiddenFailure);
    scene.peer.answer(second);
    QTRY_COMPARE(scene.storedNotes(), u"AB"_s);
    QCOMPARE(scene.notes->saveError(), forbiddenFailure);
    QCOMPARE(scene.notes->notes(), u"ABC"_s);
}

void TestNotes::olderSaveNeverSpeaksForAnotherCompany()
{
    NotesScene scene;
    scene.peer.holds.insert(ClientFrame::Kind::UpdateClient);
    QVERIFY(scene.online());
    scene.notes->setNotes(u"Per Rinaldi"_s);
    scene.notes->setClientID(conti);
    QTRY_COMPARE(scene.peer.held.size(), 1);
    scene.peer.refuse(scene.peer.held.takeFirst(), u"forbidden"_s);
    QTRY_COMPARE(scene.storedNotes(), stored);
    QCOMPARE(scene.notes->saveError(), QString());
    QCOMPARE(scene.notes->footer(), u"Le vede solo lo staff, mai il cliente."_s);
}

void TestNotes::failedSaveKeepsItsText()
{
    NotesScene scene;
    scene.peer.refusals.insert(ClientFrame::Kind::UpdateClient, u"forbidden"_s);
    QVERIFY(scene.online());
    scene.notes->setNotes(u"Da non perdere"_s);
    scene.pause();
    QTRY_COMPARE(scene.notes->saveError(), forbiddenFailure);
    QCOMPARE(scene.notes->footer(), forbiddenFailure);
    QCOMPARE(scene.notes->notes(), u"Da non perdere"_s);

    // The server's word does not replace unsaved text.
    scene.serverSays(u"Da Marco"_s);
    QTRY_COMPARE(scene.storedNotes(), u"Da Marco"_s);
    QCOMPARE(scene.notes->notes(), u"Da non perdere"_s);

    // The next change sends it all; success clears the error.
    scene.peer.refusals.clear();
    scene.notes->setNotes(u"Da non perdere!"_s);
    scene.pause();
    QTRY_COMPARE(scene.storedNotes(), u"Da non perdere!"_s);
    QTRY_COMPARE(scene.notes->saveError(), QString());
}

void TestNotes::failedSaveGoesAgainOnReconnection()
{
    NotesScene scene;
    QVERIFY(scene.online());
    scene.fixture.transport->last()->drop();
    QTRY_VERIFY(scene.session()->status() != ConnectionStatus::online());
    scene.notes->setNotes(u"Scritto offline"_s);
    scene.pause();
    QTRY_COMPARE(scene.notes->saveError(), u"Note non salvate: non sei collegato al server."_s);

    scene.session()->reconnectNow();
    QTRY_COMPARE(scene.peer.sentNotes(), QStringList{u"Scritto offline"_s});
    QTRY_COMPARE(scene.notes->saveError(), QString());
    QCOMPARE(scene.peer.organization.clients.value(rinaldi).notes, u"Scritto offline"_s);
}

void TestNotes::pendingSaveGoesAtQuit()
{
    NotesScene scene;
    QVERIFY(scene.online());
    scene.notes->setNotes(u"Ultima cosa"_s);
    Q_EMIT scene.fixture.system.terminating();

    // On disk before the program ends, and on its way to the server.
    QCOMPARE(scene.fixture.store->states.value(giulia).clients.value(rinaldi).notes, u"Ultima cosa"_s);
    QTRY_COMPARE(scene.peer.sentNotes(), QStringList{u"Ultima cosa"_s});
}

void TestNotes::closedInspectorStillSaves()
{
    NotesScene scene;
    QVERIFY(scene.online());
    scene.notes->setNotes(u"Chiuso in fretta"_s);
    const QPointer<NotesSave> save = scene.notes->pendingSave();
    scene.notes.reset();
    QVERIFY(save);
    save->sendNow();
    QTRY_COMPARE(scene.peer.sentNotes(), QStringList{u"Chiuso in fretta"_s});
    QTRY_VERIFY(!save);
}

void TestNotes::unknownCompany()
{
    NotesScene scene;
    QVERIFY(scene.online());
    scene.notes->setClientID(u"k-unknown"_s);
    QCOMPARE(scene.notes->notes(), QString());
    scene.notes->setNotes(u"Chi sono?"_s);
    scene.pause();
    QTRY_COMPARE(scene.peer.sentNotes(), QStringList{u"Chi sono?"_s});
    QCOMPARE(scene.peer.requests.first().get<UpdateClientRequest>().clientID, u"k-unknown"_s);
}

QTEST_GUILESS_MAIN(TestNotes)
#include "tst_notes.moc"
