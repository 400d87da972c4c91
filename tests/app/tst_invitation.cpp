// Invitations: the ready-to-send message byte for byte, the form's rule, the request as
// typed, a code made after the sheet was closed, and a copy that says so only when the
// clipboard took it.

#include "AppModelFixture.h"
#include "OrganizationFixture.h"
#include "WorkspacePeer.h"
#include "controllers/CompanyChoiceModel.h"
#include "controllers/InviteController.h"
#include "model/Invite.h"
#include "platform/Clipboard.h"
#include "session/ChatSession.h"
#include "support/ChatError.h"
#include "text/InviteMessage.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace OrganizationFixture;

namespace {

// Checks the invitation flow from pure text up to the form and its server request. The text tests
// call InviteMessage directly, while the flow tests build an InviteScene, wait until its session
// is online, then call present(), fill the form and call create(). The reply travels from the peer
// through the model to the controller, so a result can outlive the sheet or controller that asked
// for it. A test plays the view's part itself: closing takes both dismissed() on the controller
// and setInviteSheetPresented(false) on the model.
const QTimeZone rome("Europe/Rome");
// The address passed to message(). The steps in message_data() spell it out again, so the two must
// change together.
const QString web = u"https://chat.example.com"_s;

// The defaults match the expected texts below: the same code stands in the steps, and 10:00 UTC is
// 12:00 in Rome, well inside 8 May whichever of the two zones is used. Rows about the code or the
// date override them.
Invite inviteFor(const QString &name, const QString &code = u"K7QM-3XRP"_s,
                 const QDateTime &expiresAt = QDateTime(QDate(2024, 5, 8), QTime(10, 0), Qt::UTC))
{
    Invite invite;
    invite.code = code;
    invite.name = name;
    invite.email = u"laura@example.com"_s;
    invite.expiresAt = expiresAt;
    return invite;
}

// Members are destroyed in reverse order, so the controller goes before the peer and the fixture
// that holds its model. Keep `invites` last.
struct InviteScene {
    AppModelFixture fixture;
    WorkspacePeer peer{organization()};
    InviteController invites;

    InviteScene()
    {
        // The transport has to accept connections and have the peer behind it before start(), and
        // the controller gets the model only once the fixture has started.
        fixture.transport->refuses = false;
        peer.serve(*fixture.transport);
        fixture.start(organization());
        invites.setModel(fixture.model.get());
    }
    bool online() const
    {
        // Runs the event loop while it polls, and gives false on timeout. Callers wrap it in
        // QVERIFY so that a test stops there instead of sending on a session that is not
        // connected.
        return QTest::qWaitFor(
            [this] { return fixture.model->session()->status() == ConnectionStatus::online(); });
    }
    // Leaves the company choice alone: with none chosen this is a complete form for a new company,
    // and presentations() relies on an earlier choice surviving it.
    void fill(const QString &name = u"Laura Bianchi"_s)
    {
        invites.setCompanyName(u"Studio Bianchi"_s);
        invites.setName(name);
        invites.setEmail(u"laura@example.com"_s);
    }
};

} // namespace

class TestInvitation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void message_data();
    void message();
    void sentence();
    void canCreate_data();
    void canCreate();
    void requestAsTyped_data();
    void requestAsTyped();
    void presentations();
    void codeMadeAfterClosingIsShown();
    void codeMadeAfterTheWorkspaceWentIsShown();
    void failureKeepsTheForm();
    void copy();
    void systemClipboard();
    void companies();
};

void TestInvitation::message_data()
{
    QTest::addColumn<Invite>("invite");
    QTest::addColumn<QString>("organization");
    QTest::addColumn<QString>("expected");

    // Shared by the rows so that each one shows only what it varies. The installer's path is taken
    // from InviteMessage, so these rows check where it stands in the text, not its value.
    const QString steps = u"1. Apri https://chat.example.com dal browser, oppure installa l'app per Linux: "
                          u"https://chat.example.com"_s
                          + InviteMessage::installerPath()
                          + u"\n2. Scegli «Ho un invito».\n3. Scrivi il codice K7QM-3XRP e scegli la tua password.\n\n"_s;
    const QString expiry = u"Il codice vale fino al 8 maggio 2024."_s;
    QTest::newRow("full") << inviteFor(u"Laura Bianchi"_s) << u"Orvel"_s
                          << u"Ciao Laura, ti abbiamo attivato Quillo, la chat diretta con Orvel.\n\n"_s + steps + expiry;
    QTest::newRow("no organisation") << inviteFor(u"Laura Bianchi"_s) << QString()
                                     << u"Ciao Laura, ti abbiamo attivato Quillo, la chat diretta con noi.\n\n"_s + steps
                                            + expiry;
    // The greeting takes the first non-empty piece between spaces: "  Laura  Bianchi" gives
    // "Laura", not the empty piece before the first space.
    QTest::newRow("spaces before the name") << inviteFor(u"  Laura  Bianchi"_s) << u"Orvel"_s
                                            << u"Ciao Laura, ti abbiamo attivato Quillo, la chat diretta con Orvel.\n\n"_s
                                                   + steps + expiry;
    // Only spaces separate the names, so with a tab the whole "Laura\tBianchi" counts as the first
    // name.
    QTest::newRow("a tab does not split") << inviteFor(u"Laura\tBianchi"_s) << u"Orvel"_s
                                          << u"Ciao Laura\tBianchi, ti abbiamo attivato Quillo, la chat diretta con "
                                             u"Orvel.\n\n"_s
                                                 + steps + expiry;
    // An empty name leaves the greeting's space and comma in place, "Ciao ,".
    QTest::newRow("no name") << inviteFor(QString()) << u"Orvel"_s
                             << u"Ciao , ti abbiamo attivato Quillo, la chat diretta con Orvel.\n\n"_s + steps + expiry;
    // Rome is two hours ahead of UTC in May, so 22:30 on the 8th is 00:30 on the 9th there, and
    // the message must give the local day.
    QTest::newRow("late evening is the next day in Rome")
        << inviteFor(u"Laura"_s, u"K7QM-3XRP"_s, QDateTime(QDate(2024, 5, 8), QTime(22, 30), Qt::UTC)) << u"Orvel"_s
        << u"Ciao Laura, ti abbiamo attivato Quillo, la chat diretta con Orvel.\n\n"_s + steps
               + u"Il codice vale fino al 9 maggio 2024."_s;
    // Changes a copy, since the other rows share `steps`. The code has to appear as the invite
    // holds it, neither put in capitals nor given a hyphen.
    QString lowerSteps = steps;
    lowerSteps.replace(u"K7QM-3XRP"_s, u"k7qm 3xrp"_s);
    QTest::newRow("the code verbatim") << inviteFor(u"Laura"_s, u"k7qm 3xrp"_s) << u"Orvel"_s
                                       << u"Ciao Laura, ti abbiamo attivato Quillo, la chat diretta con Orvel.\n\n"_s
                                              + lowerSteps + expiry;
}

void TestInvitation::message()
{
    QFETCH(Invite, invite);
    QFETCH(QString, organization);
    QFETCH(QString, expected);

    // The zone is passed in, so the expected day does not depend on the time zone of the machine
    // running the test.
    QCOMPARE(InviteMessage::message(invite, organization, web, rome), expected);
}

void TestInvitation::sentence()
{
    // Unlike the greeting, the sentence uses the full name untouched: the two leading spaces
    // follow the one after "Manda a", which makes three.
    QCOMPARE(InviteMessage::sentence(inviteFor(u"  Laura Bianchi"_s), rome),
             u"Manda a   Laura Bianchi questo codice. Si usa una volta sola e vale fino al 8 maggio 2024."_s);
}

void TestInvitation::canCreate_data()
{
    QTest::addColumn<QString>("companyChoice");
    QTest::addColumn<QString>("companyName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("canCreate");

    // An empty choice stands for a new company, and only then does the company's name count.
    QTest::newRow("new company") << QString() << u"Studio"_s << u"Laura"_s << u"l@x.it"_s << true;
    QTest::newRow("new company, blanks") << QString() << u" \t"_s << u"Laura"_s << u"l@x.it"_s << false;
    // Spaces and tabs count as blank but a line break does not, so "\n" passes where " \t" fails.
    QTest::newRow("new company, a line break") << QString() << u"\n"_s << u"Laura"_s << u"l@x.it"_s << true;
    QTest::newRow("chosen company, name unused") << rinaldi << u" "_s << u"Laura"_s << u"l@x.it"_s << true;
    QTest::newRow("name of blanks") << rinaldi << QString() << u"  "_s << u"l@x.it"_s << false;
    QTest::newRow("no @") << rinaldi << QString() << u"Laura"_s << u"laura.x.it"_s << false;
    // The e-mail rule asks for an @ and nothing more; further checking is left out of the form.
    QTest::newRow("@ alone") << rinaldi << QString() << u"Laura"_s << u"@"_s << true;
    QTest::newRow("e-mail with blanks") << rinaldi << QString() << u"Laura"_s << u" l@x.it "_s << true;
}

void TestInvitation::canCreate()
{
    QFETCH(QString, companyChoice);
    QFETCH(QString, companyName);
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(bool, canCreate);

    // No model is set, so the answer here comes from the form's fields alone.
    InviteController invites;
    invites.setCompanyChoice(companyChoice);
    invites.setCompanyName(companyName);
    invites.setName(name);
    invites.setEmail(email);
    QCOMPARE(invites.canCreate(), canCreate);
}

void TestInvitation::requestAsTyped_data()
{
    QTest::addColumn<QString>("companyChoice");
    QTest::addColumn<std::optional<QString>>("clientID");
    QTest::addColumn<std::optional<QString>>("companyName");

    // One of the two fields is filled and the other is absent, which is different from an empty
    // string.
    QTest::newRow("new company") << QString() << std::optional<QString>() << std::optional(u"Studio Bianchi"_s);
    QTest::newRow("chosen company") << conti << std::optional(conti) << std::optional<QString>();
}

void TestInvitation::requestAsTyped()
{
    QFETCH(QString, companyChoice);
    QFETCH(std::optional<QString>, clientID);
    QFETCH(std::optional<QString>, companyName);

    InviteScene scene;
    QVERIFY(scene.online());
    scene.invites.present();
    scene.invites.setCompanyChoice(companyChoice);
    // Typed in both rows: with a company chosen, the name must be dropped from the request. The
    // blanks around the values must not reach the server.
    scene.invites.setCompanyName(u" Studio Bianchi "_s);
    scene.invites.setName(u"  Laura Bianchi "_s);
    scene.invites.setEmail(u" laura@example.com"_s);
    scene.invites.create();
    // Checked before the event loop runs again, so create() itself has to set the working state
    // rather than wait for a reply.
    QVERIFY(scene.invites.isWorking());
    QVERIFY(!scene.invites.canCreate() || scene.invites.isWorking());
    QTRY_VERIFY(scene.invites.hasInvite());

    // Takes the first request the peer recorded, so nothing recorded may come before create().
    const InviteRequest sent = scene.peer.requests.first().get<InviteRequest>();
    QCOMPARE(sent.clientID, clientID);
    QCOMPARE(sent.companyName, companyName);
    QCOMPARE(sent.name, u"Laura Bianchi"_s);
    QCOMPARE(sent.email, u"laura@example.com"_s);
    QCOMPARE(scene.invites.code(), u"K7QM-3XRP"_s);
    QVERIFY(scene.invites.message().contains(u"la chat diretta con Orvel."_s));
    QVERIFY(!scene.invites.isWorking());
}

void TestInvitation::presentations()
{
    InviteScene scene;
    QVERIFY(scene.online());
    AppModel &model = *scene.fixture.model;

    // The model carries the company to preselect, and the controller picks it up in present().
    model.presentInvite(conti);
    scene.invites.present();
    QCOMPARE(scene.invites.companyChoice(), conti);
    scene.fill();
    // Asked again while shown: the open sheet keeps its choice.
    model.presentInvite(rinaldi);
    QCOMPARE(scene.invites.companyChoice(), conti);
    scene.invites.create();
    QTRY_VERIFY(scene.invites.hasInvite());
    scene.invites.dismissed();
    model.setInviteSheetPresented(false);

    // Every presentation after a seen result starts empty.
    model.presentInvite({});
    scene.invites.present();
    QVERIFY(!scene.invites.hasInvite());
    QCOMPARE(scene.invites.companyChoice(), QString());
    QCOMPARE(scene.invites.name(), QString());
    QCOMPARE(scene.invites.email(), QString());
    QCOMPARE(scene.invites.companyName(), QString());
}

void TestInvitation::codeMadeAfterClosingIsShown()
{
    InviteScene scene;
    // The peer keeps invitation requests in `held` until answer() is called, which lets the test
    // close the sheet between request and reply.
    scene.peer.holds.insert(ClientFrame::Kind::CreateInvite);
    QVERIFY(scene.online());
    AppModel &model = *scene.fixture.model;
    model.presentInvite({});
    scene.invites.present();
    scene.fill();
    scene.invites.create();
    // Waits until the request has reached the peer. Closing earlier would test another case, and
    // takeFirst() below needs an entry.
    QTRY_COMPARE(scene.peer.held.size(), 1);

    // Escape while the server works.
    scene.invites.dismissed();
    model.setInviteSheetPresented(false);
    scene.peer.answer(scene.peer.held.takeFirst());

    // The sheet comes back with the code.
    QTRY_VERIFY(model.isInviteSheetPresented());
    scene.invites.present();
    QVERIFY(scene.invites.hasInvite());
    QCOMPARE(scene.invites.code(), u"K7QM-3XRP"_s);

    // Closed again once seen, it starts over.
    scene.invites.dismissed();
    model.setInviteSheetPresented(false);
    model.presentInvite({});
    scene.invites.present();
    QVERIFY(!scene.invites.hasInvite());
}

void TestInvitation::codeMadeAfterTheWorkspaceWentIsShown()
{
    InviteScene scene;
    scene.peer.holds.insert(ClientFrame::Kind::CreateInvite);
    QVERIFY(scene.online());
    AppModel &model = *scene.fixture.model;
    model.presentInvite({});
    {
        // The main window's workspace, closed to the tray while the server works.
        InviteController workspace;
        workspace.setModel(&model);
        workspace.present();
        workspace.setCompanyName(u"Studio Bianchi"_s);
        workspace.setName(u"Laura Bianchi"_s);
        workspace.setEmail(u"laura@example.com"_s);
        workspace.create();
        QTRY_COMPARE(scene.peer.held.size(), 1);
    }
    model.setInviteSheetPresented(false);
    scene.peer.answer(scene.peer.held.takeFirst());

    // The window opened again: its new workspace shows the sheet with the code.
    QTRY_VERIFY(model.isInviteSheetPresented());
    InviteController reopened;
    reopened.setModel(&model);
    reopened.present();
    QVERIFY(reopened.hasInvite());
    QCOMPARE(reopened.code(), u"K7QM-3XRP"_s);
    QVERIFY(reopened.message().contains(u"K7QM-3XRP"_s));

    // Seen and closed, it is gone for good.
    reopened.dismissed();
    // dismissed() clears the invite in the model, so the scene's own controller, which shares that
    // model, has none either.
    QVERIFY(!model.createdInvite());
    QVERIFY(!scene.invites.hasInvite());
}

void TestInvitation::failureKeepsTheForm()
{
    InviteScene scene;
    scene.peer.refusals.insert(ClientFrame::Kind::CreateInvite, u"email_taken"_s);
    QVERIFY(scene.online());
    scene.invites.present();
    scene.fill();
    scene.invites.create();
    // The expected text comes from ChatError, so rewording the error does not break the test.
    QTRY_COMPARE(scene.invites.errorMessage(), ChatError::server(u"email_taken"_s).errorDescription());
    QVERIFY(!scene.invites.isWorking());
    QCOMPARE(scene.invites.name(), u"Laura Bianchi"_s);
    QCOMPARE(scene.invites.companyName(), u"Studio Bianchi"_s);
    QVERIFY(scene.invites.canCreate());

    // Another try clears the message at once.
    scene.peer.refusals.clear();
    // Holding the second request keeps it unanswered, so the empty message can only come from
    // create() itself, not from a successful reply.
    scene.peer.holds.insert(ClientFrame::Kind::CreateInvite);
    scene.invites.create();
    QCOMPARE(scene.invites.errorMessage(), QString());
    QVERIFY(scene.invites.isWorking());
}

void TestInvitation::copy()
{
    InviteScene scene;
    QVERIFY(scene.online());
    QStringList copies;
    bool clipboardTakes = false;
    // Stands in for the clipboard: it records each text and reports success or failure as
    // `clipboardTakes` says at that moment.
    scene.invites.setClipboardWriter([&](const QString &text) {
        copies.append(text);
        return clipboardTakes;
    });
    scene.invites.present();
    scene.fill();
    scene.invites.create();
    QTRY_VERIFY(scene.invites.hasInvite());

    scene.invites.copyMessage();
    QVERIFY(!scene.invites.copied());
    clipboardTakes = true;
    scene.invites.copyMessage();
    QVERIFY(scene.invites.copied());
    scene.invites.copyMessage();
    QVERIFY(scene.invites.copied());
    // Each call handed over the full message, including the one that was refused and the repeat
    // after a success.
    QCOMPARE(copies, QStringList(3, scene.invites.message()));
}

void TestInvitation::systemClipboard()
{
    QVERIFY(copyToClipboard(u"Ciao Laura"_s));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"Ciao Laura"_s);
}

void TestInvitation::companies()
{
    CompanyChoiceModel choices;
    // Attached before the first setCompanies(), so it also watches the model's signals during the
    // changes and reports a breach as a test failure.
    QAbstractItemModelTester tester(&choices, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto labels = [&] {
        QStringList shown;
        for (int row = 0; row < choices.rowCount(); ++row)
            shown.append(choices.data(choices.index(row), CompanyChoiceModel::TextRole).toString());
        return shown;
    };
    choices.setCompanies({});
    // With no companies there is no divider either, just the entry for a new one.
    QCOMPARE(labels(), QStringList{u"Nuova azienda…"_s});

    const QDateTime created = minute(0);
    // The same creation time rules out ordering by date. Expected is an order that ignores case
    // and compares numbers by value: "alfa", then 2 before 10, although "1" sorts before "2" as
    // text.
    choices.setCompanies({ClientCompany{u"k1"_s, u"studio 10"_s, {}, created},
                          ClientCompany{u"k2"_s, u"Studio 2"_s, {}, created},
                          ClientCompany{u"k3"_s, u"alfa"_s, {}, created}});
    QCOMPARE(labels(), (QStringList{u"Nuova azienda…"_s, QString(), u"alfa"_s, u"Studio 2"_s, u"studio 10"_s}));
    QVERIFY(choices.data(choices.index(1), CompanyChoiceModel::IsSeparatorRole).toBool());
    // The empty value finds the new-company entry at row 0, not the divider at row 1. "k2" is at
    // row 3, after "alfa" at row 2, and an unknown id gives -1.
    QCOMPARE(choices.rowOfValue(QString()), 0);
    QCOMPARE(choices.rowOfValue(u"k2"_s), 3);
    QCOMPARE(choices.rowOfValue(u"k-unknown"_s), -1);
}

// Creates the GUI application that systemClipboard() needs for QGuiApplication::clipboard().
QTEST_MAIN(TestInvitation)
#include "tst_invitation.moc"
