// What the workspace shows around the chat: the line under a conversation's title, the
// inspector chosen for it, the organisation's and a company's cards, and a person's
// second line.

#include "AppModelFixture.h"
#include "OrganizationFixture.h"
#include "controllers/ClientController.h"
#include "controllers/OrganizationController.h"
#include "controllers/PersonListModel.h"
#include "controllers/WorkspaceController.h"
#include "text/ChatSubtitle.h"
#include "text/DateLabels.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace OrganizationFixture;
using Inspector = WorkspaceController::Inspector;

// Each test builds a ChatState from organization(), whose viewer is staff unless a role is given,
// and alters only what its case needs. subtitle() and secondLine() call plain functions with such
// data; the others start an AppModel on the state, attach a controller with setModel() and read
// its properties. No window is involved, only the values a view would show.
class TestWorkspace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subtitle_data();
    void subtitle();
    void inspector_data();
    void inspector();
    void organizationCard();
    void companyCard();
    void secondLine_data();
    void secondLine();
};

void TestWorkspace::subtitle_data()
{
    QTest::addColumn<ChatState>("state");
    QTest::addColumn<QString>("conversationID");
    QTest::addColumn<QString>("subtitle");

    const ChatState staff = organization();
    ChatState groupOnline = staff;
    // Giulia is the viewer, so of the two online only Sara counts in the subtitle: "1 online".
    groupOnline.online = {giulia, sara};
    ChatState onlyMeOnline = staff;
    onlyMeOnline.online = {giulia};
    ChatState blankMember = staff;
    // A name of two spaces is kept, not skipped, and sorts ahead of "tu": the expected text begins
    // with those spaces and a comma.
    blankMember.users[marco].name = u"  "_s;
    ChatState soloGroup = staff;
    // A member id with no matching user adds no name; when that holds for every member, as in the
    // next state, the subtitle is empty.
    soloGroup.conversations[group].memberIDs = QList<QString>{giulia, u"u-unknown"_s};
    ChatState unknownMembers = staff;
    unknownMembers.conversations[group].memberIDs = QList<QString>{u"u-unknown"_s};
    ChatState nobodySignedIn = groupOnline;
    // With no signed-in user nobody is "tu": Giulia appears under her name and is counted, so the
    // same two people online now give 2.
    nobodySignedIn.me.reset();
    ChatState paoloOnline = staff;
    paoloOnline.online = {paolo};
    ChatState threePeople = staff;
    // Together with Paolo these make three people at the company. From there the subtitle gives
    // numbers instead of a name: 2 online with Paolo and u-a present, 3 in all with nobody.
    for (const QString &id : {u"u-a"_s, u"u-b"_s})
        threePeople.users.insert(id, person(id, u"Persona "_s + id, Role::Client, rinaldi));
    ChatState twoOfThreeOnline = threePeople;
    twoOfThreeOnline.online = {paolo, u"u-a"_s};
    const ChatState client = organization(Role::Client);
    ChatState clientStaffOnline = client;
    // To a client only the presence of staff matters: Marco online gives "Lo staff è online",
    // while Paolo, from the client's own company, does not.
    clientStaffOnline.online = {marco};
    ChatState clientOwnOnline = client;
    clientOwnOnline.online = {paolo};

    const QString members = u"tu, Marco, Paolo, Sara"_s;
    QTest::newRow("group, one other online") << groupOnline << group << members + u" · 1 online"_s;
    QTest::newRow("group, only me online") << onlyMeOnline << group << members;
    QTest::newRow("group, a blank name") << blankMember << group << u"  , tu, Paolo, Sara"_s;
    QTest::newRow("group of me and an unknown") << soloGroup << group << u"tu"_s;
    QTest::newRow("group of unknowns") << unknownMembers << group << QString();
    QTest::newRow("group, nobody signed in") << nobodySignedIn << group
                                             << u"Giulia, Marco, Paolo, Sara · 2 online"_s;
    QTest::newRow("company without people") << staff << galliChat << u"Nessuno ha ancora attivato l'invito"_s;
    QTest::newRow("one person, offline") << staff << rinaldiChat << u"Paolo Rinaldi"_s;
    QTest::newRow("one person, online") << paoloOnline << rinaldiChat << u"Paolo Rinaldi è online"_s;
    QTest::newRow("three people, two online") << twoOfThreeOnline << rinaldiChat << u"2 persone online"_s;
    QTest::newRow("three people, none online") << threePeople << rinaldiChat << u"3 persone"_s;
    QTest::newRow("client, staff online") << clientStaffOnline << rinaldiChat << u"Lo staff è online"_s;
    QTest::newRow("client, only its own people online") << clientOwnOnline << rinaldiChat
                                                        << u"Ti risponderemo appena possibile"_s;
}

void TestWorkspace::subtitle()
{
    QFETCH(ChatState, state);
    QFETCH(QString, conversationID);
    QFETCH(QString, subtitle);

    QCOMPARE(chatSubtitle(state.conversations.value(conversationID), state), subtitle);

    // A conversation that belongs to no company has no subtitle, whatever the state; this runs
    // again for every row.
    Conversation internal = direct(u"c-internal"_s, {}, u"Interna"_s);
    internal.clientID.reset();
    QCOMPARE(chatSubtitle(internal, state), QString());
}

void TestWorkspace::inspector_data()
{
    QTest::addColumn<Role>("viewer");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<Inspector>("inspector");
    QTest::addColumn<QString>("help");

    const QString clientHelp = u"Mostra o nascondi la scheda del cliente"_s;
    // Without a conversation there is no inspector, yet the help text is still the one about the
    // client's card.
    QTest::newRow("nothing selected") << Role::Staff << QString() << Inspector::NoInspector << clientHelp;
    QTest::newRow("an unknown conversation") << Role::Staff << u"c-gone"_s << Inspector::NoInspector << clientHelp;
    QTest::newRow("staff, a company") << Role::Staff << rinaldiChat << Inspector::ClientInspector << clientHelp;
    QTest::newRow("staff, a group") << Role::Staff << group << Inspector::GroupInspector
                                    << u"Mostra o nascondi i membri del gruppo"_s;
    // The same company conversation gives a client the organisation's card where staff get the
    // client's; the help text does not change with it.
    QTest::newRow("client, its company") << Role::Client << rinaldiChat << Inspector::OrganizationInspector
                                         << clientHelp;
    QTest::newRow("client, a group") << Role::Client << group << Inspector::GroupInspector
                                     << u"Mostra o nascondi i membri del gruppo"_s;
}

void TestWorkspace::inspector()
{
    QFETCH(Role, viewer);
    QFETCH(QString, selected);
    QFETCH(Inspector, inspector);
    QFETCH(QString, help);

    AppModelFixture fixture;
    AppModel &model = fixture.start(organization(viewer));
    WorkspaceController detail;
    detail.setModel(&model);
    // Selected after setModel(), so the controller has to follow a change in the model and not
    // just read it once.
    model.setSelectedConversationID(selected);
    QCOMPARE(detail.inspector(), inspector);
    QCOMPARE(detail.inspectorHelp(), help);
    // Having a conversation and having an inspector go together. For an unknown id such as
    // "c-gone" both are missing, and the window title falls back to "Quillo".
    QCOMPARE(detail.hasConversation(), inspector != Inspector::NoInspector);
    QCOMPARE(detail.windowTitle(), detail.hasConversation() ? detail.title() : u"Quillo"_s);
    if (inspector == Inspector::ClientInspector)
        QCOMPARE(detail.clientID(), rinaldi);
}

void TestWorkspace::organizationCard()
{
    ChatState state = organization(Role::Client);
    // With no organisation name the title falls back to "Quillo", while organization() itself
    // stays empty.
    state.organization.clear();
    // Only a client is online, so the card must not claim that staff are there.
    state.online = {paolo};
    AppModelFixture fixture;
    fixture.start(state);
    OrganizationController organization;
    organization.setModel(fixture.model.get());
    QCOMPARE(organization.title(), u"Quillo"_s);
    QCOMPARE(organization.organization(), QString());
    QCOMPARE(organization.presence(), u"Ti risponderemo appena possibile"_s);
    QCOMPARE(organization.staff()->keys(), (QList<QString>{giulia, marco}));
    // The sidebar's first conversation: the newest.
    QCOMPARE(organization.firstConversationID(), group);
}

void TestWorkspace::companyCard()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(organization());
    ClientController client;
    client.setModel(&model);
    client.setClientID(rinaldi);
    QCOMPARE(client.title(), u"Edilizia Rinaldi"_s);
    // The expected date goes through the same DateLabels function, so this checks which date is
    // used, not how it is written.
    QCOMPARE(client.since(), u"Cliente dal "_s + DateLabels::longDateLabel(minute(0)));
    // The label depends on whether the company already has people: "another person" here with
    // Paolo, a first invitation for Galli below.
    QCOMPARE(client.inviteLabel(), u"Invita un'altra persona…"_s);
    QCOMPARE(client.people()->keys(), QList<QString>{paolo});
    // The invitation must open with this company already chosen, so the sheet and the client id
    // are both checked on the model.
    client.invite();
    QVERIFY(model.isInviteSheetPresented());
    QCOMPARE(model.inviteClientID(), rinaldi);

    // The same controller is reused for another company, so everything it shows must change with
    // the id.
    client.setClientID(galli);
    QVERIFY(!client.hasPeople());
    QCOMPARE(client.inviteLabel(), u"Crea un invito…"_s);

    client.setClientID(u"k-unknown"_s);
    // An unknown id gives a generic title, but name() and since() stay empty instead of making
    // something up.
    QCOMPARE(client.title(), u"Cliente"_s);
    QCOMPARE(client.name(), QString());
    QCOMPARE(client.since(), QString());
}

void TestWorkspace::secondLine_data()
{
    QTest::addColumn<std::optional<QString>>("email");
    QTest::addColumn<std::optional<QString>>("detail");
    QTest::addColumn<std::optional<QString>>("line");

    // Wraps a literal so that an empty string, which is a value, stays distinct from an absent
    // optional.
    const auto text = [](const char16_t *value) { return std::optional(QString::fromUtf16(value)); };
    QTest::newRow("detail over e-mail") << text(u"l@x.it") << text(u"Staff") << text(u"Staff");
    QTest::newRow("e-mail without detail") << text(u"l@x.it") << std::optional<QString>() << text(u"l@x.it");
    // Being present is what counts, not having text: an empty detail still wins over the e-mail.
    QTest::newRow("an empty detail is a line") << text(u"l@x.it") << text(u"") << text(u"");
    QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>() << std::optional<QString>();
}

void TestWorkspace::secondLine()
{
    QFETCH(std::optional<QString>, email);
    QFETCH(std::optional<QString>, detail);
    QFETCH(std::optional<QString>, line);

    User user = person(sara, u"Sara Conti"_s, Role::Client, conti);
    user.email = email;
    QCOMPARE(PersonListModel::secondLine(user, detail), line);
}

// Runs with a QCoreApplication only, so nothing tested here may need a display.
QTEST_GUILESS_MAIN(TestWorkspace)
#include "tst_workspace.moc"
