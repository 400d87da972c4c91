// Groups: the editor's candidates, order, search, count and rule, its requests; the
// inspector's member lines, rename rule, one removal at a time per member, and a leave
// that clears only its own selection.

#include "AppModelFixture.h"
#include "OrganizationFixture.h"
#include "WorkspacePeer.h"
#include "controllers/GroupController.h"
#include "controllers/GroupEditorController.h"
#include "session/ChatSession.h"
#include "support/ChatError.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace OrganizationFixture;
using Mode = GroupEditorController::Mode;

namespace {

// The organisation with more people: a second colleague with an accent, a client
// without a company, one of a company nobody knows, and one of a company whose name
// starts with a small letter.
ChatState crowded()
{
    ChatState state = organization();
    state.users.insert(u"u-nicolo"_s, person(u"u-nicolo"_s, u"Nicolò Ferri"_s, Role::Staff));
    state.users.insert(u"u-carlo"_s, person(u"u-carlo"_s, u"Carlo Neri"_s, Role::Client));
    state.users.insert(u"u-bruno"_s, person(u"u-bruno"_s, u"Bruno Verdi"_s, Role::Client, u"k-gone"_s));
    state.users.insert(u"u-anna"_s, person(u"u-anna"_s, u"anna Zeta"_s, Role::Client, u"k-ceramiche"_s));
    state.clients.insert(u"k-ceramiche"_s, ClientCompany{u"k-ceramiche"_s, u"ceramiche"_s, std::nullopt, minute(0)});
    return state;
}

// Reads the names through the model's data(), row by row, so comparing the result with a list
// checks the order as well as the content.
QStringList names(const PersonListModel &people)
{
    QStringList shown;
    for (int row = 0; row < people.rowCount(); ++row)
        shown.append(people.data(people.index(row), PersonListModel::NameRole).toString());
    return shown;
}

// A model with a session, a peer that answers its requests, and an inspector on the same model.
// Members are destroyed in reverse order, so the inspector goes before the peer, and the peer
// before the fixture that holds the model. Keep that order when adding members.
struct GroupScene {
    AppModelFixture fixture;
    WorkspacePeer peer;
    GroupController inspector;

    // Peer and model start from the same state, so what a request changes at the peer fits what
    // the model already shows. The peer is attached to the transport before the start, to be there
    // for the session's first traffic.
    explicit GroupScene(const ChatState &state = crowded())
        : peer(state)
    {
        fixture.transport->refuses = false;
        peer.serve(*fixture.transport);
        fixture.start(state);
    }
    AppModel *model() const { return fixture.model.get(); }
    // Runs the event loop until the session is online and returns false on a timeout, so callers
    // wrap it in QVERIFY. Tests that send requests wait for this first.
    bool online() const
    {
        return QTest::qWaitFor([this] { return model()->session()->status() == ConnectionStatus::online(); });
    }
    const ChatState &state() const { return model()->session()->state(); }
    // Requests go out in order: once one sent now has arrived, so has every earlier one.
    bool roundTrip()
    {
        const qsizetype before = peer.requests.size();
        // The marker is an UpdateClient because the group controllers' own requests here are of
        // other kinds: it can be recognised by its kind and never adds to groupRequests().
        model()->session()->updateClient(galli, u"marker"_s);
        // Both conditions count: the size shows that something arrived after the call, the kind
        // that it was the marker. This lets a test prove that a request was not sent, without
        // waiting for a fixed time.
        return QTest::qWaitFor([&] {
            return peer.requests.size() > before && peer.requests.last().kind == ClientFrame::Kind::UpdateClient;
        });
    }
    // The inspector of a group, shown while it is the selection.
    GroupController &inspect(const QString &conversationID = group)
    {
        // The group is selected as it would be on screen, so that leave() has a selection to
        // clear. The returned reference is to the scene's own inspector and must not outlive the
        // scene.
        model()->setSelectedConversationID(conversationID);
        inspector.setModel(model());
        inspector.setConversationID(conversationID);
        return inspector;
    }
    // Counts requests as they arrive, whether or not they have been answered: in oneRemovalAtATime
    // both removals count while their answers are held.
    qsizetype groupRequests() const
    {
        return std::count_if(peer.requests.cbegin(), peer.requests.cend(),
                             [](const ClientFrame &frame) { return frame.kind == ClientFrame::Kind::UpdateGroup; });
    }
};

} // namespace

class TestGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void candidates_data();
    void candidates();
    void editorRule_data();
    void editorRule();
    void editorDetail_data();
    void editorDetail();
    void createSelectsTheNewGroup();
    void closedEditorStillSelects();
    void failedCreationKeepsTheSheet();
    void addMembers();
    void memberLines_data();
    void memberLines();
    void header();
    void rename_data();
    void rename();
    void nameFollowsTheTitle();
    void oneRemovalAtATime();
    void lateLeaveKeepsANewerSelection();
    void errorUntilTheNextRequest();
    void clientViewer();
};

void TestGroups::initTestCase()
{
    // Runs once before the tests. From here on, code that reads the default locale gets the same
    // one on every machine.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

void TestGroups::candidates_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("conversationID");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");

    // Giulia, the viewer, is left out. Marco and Nicolò are staff; Bruno and Carlo have no known
    // company and come before Edilizia Rinaldi and Studio Conti. "anna Zeta" comes last because
    // her company, "ceramiche", starts with a small letter, and capitals sort before small
    // letters.
    const QStringList everyone{u"Marco Bellini"_s, u"Nicolò Ferri"_s, u"Bruno Verdi"_s, u"Carlo Neri"_s,
                               u"Paolo Rinaldi"_s, u"Sara Conti"_s, u"anna Zeta"_s};
    QTest::newRow("everyone but me, staff first, then by company") << Mode::Create << QString() << QString()
                                                                   << everyone;
    // The search is trimmed before use, so blanks alone filter nobody out.
    QTest::newRow("blanks only") << Mode::Create << QString() << u" \t "_s << everyone;
    // Giulia, Marco, Paolo and Sara are already in the group, which leaves four of the eight
    // people.
    QTest::newRow("members left out") << Mode::AddMembers << group << QString()
                                      << QStringList{u"Nicolò Ferri"_s, u"Bruno Verdi"_s, u"Carlo Neri"_s,
                                                     u"anna Zeta"_s};
    // A group missing from the state has no members to leave out, so the list is the same as for a
    // new group.
    QTest::newRow("unknown group: only me left out") << Mode::AddMembers << u"g-unknown"_s << QString() << everyone;
    QTest::newRow("by company") << Mode::Create << QString() << u"rinaldi"_s << QStringList{u"Paolo Rinaldi"_s};
    // The search also looks at the line under the name and ignores case: "STAFF" finds the two
    // whose line is "Staff".
    QTest::newRow("by role") << Mode::Create << QString() << u"STAFF"_s
                             << QStringList{u"Marco Bellini"_s, u"Nicolò Ferri"_s};
    // Finds the fallback line "Cliente" and not the role: Paolo and Sara are clients too, but
    // their line is the company's name. Bruno is found because his company id leads to no company.
    QTest::newRow("clients without a known company") << Mode::Create << QString() << u" cliente "_s
                                                     << QStringList{u"Bruno Verdi"_s, u"Carlo Neri"_s};
    // Accents are ignored, so plain "nicolo" finds "Nicolò".
    QTest::newRow("accents") << Mode::Create << QString() << u"nicolo"_s << QStringList{u"Nicolò Ferri"_s};
    QTest::newRow("nobody") << Mode::Create << QString() << u"zzz"_s << QStringList();
}

void TestGroups::candidates()
{
    QFETCH(Mode, mode);
    QFETCH(QString, conversationID);
    QFETCH(QString, search);
    QFETCH(QStringList, expected);

    AppModelFixture fixture;
    fixture.start(crowded());
    // Declared after the fixture, so it is destroyed before the model it points to.
    GroupEditorController editor;
    // Attached while the list is still empty, so it watches each later change of rows. In this
    // mode a broken model signal counts as a failure of the test.
    QAbstractItemModelTester tester(editor.candidates(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    editor.setMode(mode);
    editor.setConversationID(conversationID);
    editor.setModel(fixture.model.get());
    editor.setSearch(search);
    QCOMPARE(names(*editor.candidates()), expected);
}

// The rule under test: at least one person chosen and, when creating, a name that is not just
// blanks. The count text is singular for exactly one person and plural for zero.
void TestGroups::editorRule_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<bool>("canSubmit");
    QTest::addColumn<QString>("count");

    QTest::newRow("nobody chosen") << Mode::Create << u"Gruppo"_s << QStringList() << false << u"0 persone scelte"_s;
    QTest::newRow("name of blanks") << Mode::Create << u" \t "_s << QStringList{marco} << false
                                    << u"1 persona scelta"_s;
    QTest::newRow("named, two chosen") << Mode::Create << u"Gruppo"_s << QStringList{marco, sara} << true
                                       << u"2 persone scelte"_s;
    QTest::newRow("adding: no name needed") << Mode::AddMembers << QString() << QStringList{marco} << true
                                            << u"1 persona scelta"_s;
    QTest::newRow("ticked twice is unticked") << Mode::AddMembers << QString() << QStringList{marco, marco} << false
                                              << u"0 persone scelte"_s;
}

void TestGroups::editorRule()
{
    QFETCH(Mode, mode);
    QFETCH(QString, name);
    QFETCH(QStringList, chosen);
    QFETCH(bool, canSubmit);
    QFETCH(QString, count);

    AppModelFixture fixture;
    fixture.start(crowded());
    GroupEditorController editor;
    // The model is set before the mode here and after it in candidates(), so the editor has to
    // accept either order.
    editor.setModel(fixture.model.get());
    editor.setMode(mode);
    editor.setName(name);
    // Names are toggled one by one, so a name listed twice is chosen and then dropped again.
    for (const QString &userID : chosen)
        editor.toggle(userID);
    QCOMPARE(editor.canSubmit(), canSubmit);
    QCOMPARE(editor.countText(), count);
}

void TestGroups::editorDetail_data()
{
    QTest::addColumn<QString>("userID");
    QTest::addColumn<QString>("detail");

    QTest::newRow("staff") << marco << u"Staff"_s;
    QTest::newRow("client of a known company") << paolo << u"Edilizia Rinaldi"_s;
    QTest::newRow("client without a company") << u"u-carlo"_s << u"Cliente"_s;
    // A company id that leads nowhere reads the same as no company. The inspector differs on this
    // point, see memberLines_data().
    QTest::newRow("client of an unknown company") << u"u-bruno"_s << u"Cliente"_s;
}

void TestGroups::editorDetail()
{
    QFETCH(QString, userID);
    QFETCH(QString, detail);

    const ChatState state = crowded();
    QCOMPARE(GroupEditorController::memberDetail(state.users.value(userID), state), detail);
}

void TestGroups::createSelectsTheNewGroup()
{
    GroupScene scene;
    QVERIFY(scene.online());
    GroupEditorController editor;
    editor.setModel(scene.model());
    // The spies have to exist before submit(), or they could miss a signal.
    QSignalSpy created(&editor, &GroupEditorController::created);
    QSignalSpy finished(&editor, &GroupEditorController::finished);
    editor.setName(u"  Rinnovo uffici "_s);
    editor.toggle(sara);
    editor.toggle(marco);
    // A chosen person hidden by the search is still sent.
    editor.setSearch(u"staff"_s);
    // The state of work changes inside the call, before any answer can come in, so the two checks
    // below need no waiting. A second click during the request finds canSubmit() false.
    editor.submit();
    QVERIFY(editor.working());
    QVERIFY(!editor.canSubmit());
    QTRY_COMPARE(finished.size(), 1);

    QCOMPARE(created.size(), 1);
    const QString groupID = created.first().first().toString();
    // By the time finished is emitted, the new group is already the selection.
    QCOMPARE(scene.model()->selectedConversationID(), groupID);
    const CreateGroupRequest sent = scene.peer.requests.first().get<CreateGroupRequest>();
    QCOMPARE(sent.name, u"Rinnovo uffici"_s);
    // The chosen people are kept in a set, which has no fixed order, so the ids that were sent are
    // compared as a set too.
    QCOMPARE(QSet<QString>(sent.memberIDs.cbegin(), sent.memberIDs.cend()), (QSet<QString>{sara, marco}));
    QVERIFY(!editor.working());
    // The answer to the request and the conversation in the state are separate things, so the
    // conversation is waited for and not expected at once.
    QTRY_VERIFY(scene.state().conversations.contains(groupID));
}

void TestGroups::closedEditorStillSelects()
{
    GroupScene scene;
    // A held kind of request is kept in peer.held and gets no answer until the test gives one,
    // which fixes the moment of the answer.
    scene.peer.holds.insert(ClientFrame::Kind::CreateGroup);
    QVERIFY(scene.online());
    // On the heap, so that the test can destroy it in the middle of the request.
    auto editor = std::make_unique<GroupEditorController>();
    editor->setModel(scene.model());
    editor->setName(u"Rinnovo"_s);
    editor->toggle(sara);
    editor->submit();
    QTRY_COMPARE(scene.peer.held.size(), 1);
    // The editor is gone before the answer comes. What selects the group must therefore not rely
    // on the editor, nor touch it.
    editor.reset();
    scene.peer.answer(scene.peer.held.takeFirst());
    QTRY_COMPARE(scene.model()->selectedConversationID(), u"g-new-1"_s);
}

void TestGroups::failedCreationKeepsTheSheet()
{
    GroupScene scene;
    scene.peer.refusals.insert(ClientFrame::Kind::CreateGroup, u"forbidden"_s);
    QVERIFY(scene.online());
    GroupEditorController editor;
    editor.setModel(scene.model());
    QSignalSpy finished(&editor, &GroupEditorController::finished);
    editor.setName(u"Rinnovo"_s);
    editor.toggle(sara);
    editor.submit();
    // The text shown is the one ChatError gives for the server's code, so the test compares with
    // that and not with a copy of the words.
    QTRY_COMPARE(editor.error(), ChatError::server(u"forbidden"_s).errorDescription());
    QVERIFY(!editor.working());
    // After a refusal the name and the chosen people are still there, so the user can send again
    // without typing anything. No finished signal means that the sheet stays open.
    QVERIFY(editor.canSubmit());
    QCOMPARE(editor.chosen(), QSet<QString>{sara});
    QVERIFY(finished.isEmpty());

    scene.peer.refusals.clear();
    // With the answer held, nothing but the start of the new request can have cleared the error.
    scene.peer.holds.insert(ClientFrame::Kind::CreateGroup);
    editor.submit();
    QCOMPARE(editor.error(), QString());
}

void TestGroups::addMembers()
{
    GroupScene scene;
    QVERIFY(scene.online());
    GroupEditorController editor;
    editor.setMode(Mode::AddMembers);
    editor.setConversationID(group);
    editor.setModel(scene.model());
    QSignalSpy created(&editor, &GroupEditorController::created);
    QSignalSpy finished(&editor, &GroupEditorController::finished);
    editor.toggle(u"u-carlo"_s);
    editor.submit();
    QTRY_COMPARE(finished.size(), 1);
    // Only a new group emits created; adding members ends with finished alone.
    QVERIFY(created.isEmpty());
    const UpdateGroupRequest sent = scene.peer.requests.first().get<UpdateGroupRequest>();
    QCOMPARE(sent.conversationID, group);
    // An absent value means "leave as it is": the request must not carry a name or an empty list
    // of removals.
    QCOMPARE(sent.name, std::nullopt);
    QCOMPARE(sent.add, QList<QString>{u"u-carlo"_s});
    QCOMPARE(sent.remove, std::nullopt);
    // The list follows the member who came in.
    QTRY_VERIFY(!names(*editor.candidates()).contains(u"Carlo Neri"_s));
}

// The lines differ from the editor's in two ways: the viewer is marked with "Tu" unless a company
// name can be shown, and a client without a known company has no line at all, where the editor
// says "Cliente". An empty optional stands for no line.
void TestGroups::memberLines_data()
{
    QTest::addColumn<Role>("viewer");
    QTest::addColumn<QString>("memberID");
    QTest::addColumn<std::optional<QString>>("detail");

    QTest::newRow("me, staff") << Role::Staff << giulia << std::optional(u"Tu · staff"_s);
    QTest::newRow("another staff member") << Role::Staff << marco << std::optional(u"Staff"_s);
    QTest::newRow("a client of a known company") << Role::Staff << sara << std::optional(u"Studio Conti"_s);
    QTest::newRow("me, client of a known company") << Role::Client << paolo
                                                   << std::optional(u"Edilizia Rinaldi"_s);
    QTest::newRow("me, client of an unknown company") << Role::Client << u"u-bruno"_s << std::optional(u"Tu"_s);
    QTest::newRow("a client of an unknown company") << Role::Staff << u"u-bruno"_s << std::optional<QString>();
    QTest::newRow("a client without a company") << Role::Staff << u"u-carlo"_s << std::optional<QString>();
}

void TestGroups::memberLines()
{
    QFETCH(Role, viewer);
    QFETCH(QString, memberID);
    QFETCH(std::optional<QString>, detail);

    ChatState state = crowded();
    // The viewer becomes a client: Bruno in the row about Bruno, Paolo otherwise. In staff rows
    // the viewer stays the one of the organisation, Giulia.
    if (viewer == Role::Client)
        state.me = state.users.value(memberID == u"u-bruno"_s ? memberID : paolo);
    QCOMPARE(GroupController::memberDetail(state.users.value(memberID), state), detail);
}

void TestGroups::header()
{
    ChatState state = crowded();
    Conversation solo;
    solo.id = u"g-solo"_s;
    solo.kind = ConversationKind::Group;
    solo.title = u"Solo io"_s;
    // The second id belongs to nobody in the state. The count below is one person, so ids without
    // a known user are not counted.
    solo.memberIDs = QList<QString>{giulia, u"u-unknown"_s};
    state.conversations.insert(solo.id, solo);
    AppModelFixture fixture;
    fixture.start(state);

    GroupController controller;
    QAbstractItemModelTester tester(controller.members(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    controller.setModel(fixture.model.get());
    controller.setConversationID(group);
    QCOMPARE(controller.countText(), u"4 persone"_s);
    QCOMPARE(names(*controller.members()),
             (QStringList{u"Giulia Ferraris"_s, u"Marco Bellini"_s, u"Paolo Rinaldi"_s, u"Sara Conti"_s}));
    QCOMPARE(controller.leaveMessage(),
             u"Non vedrai più i messaggi di Cantiere via Roma. Solo lo staff può aggiungerti di nuovo."_s);

    // The same controller moves from group to group, so title, count and member list must all be
    // replaced and nothing kept from the one before.
    controller.setConversationID(solo.id);
    QCOMPARE(controller.countText(), u"1 persona"_s);

    // Without a conversation the title falls back to "Gruppo" but the name field stays empty, so
    // the fallback cannot be sent as a new name by mistake. The message for leaving has its own
    // wording for this case.
    controller.setConversationID(u"g-unknown"_s);
    QVERIFY(!controller.exists());
    QCOMPARE(controller.displayTitle(), u"Gruppo"_s);
    QCOMPARE(controller.name(), QString());
    QCOMPARE(controller.countText(), u"0 persone"_s);
    QCOMPARE(controller.leaveMessage(),
             u"Non vedrai più i messaggi di questo gruppo. Solo lo staff può aggiungerti di nuovo."_s);
}

// An empty optional in the last column means that no request may go out.
void TestGroups::rename_data()
{
    QTest::addColumn<QString>("conversationID");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<QString>>("sent");

    QTest::newRow("trimmed") << group << u" Nuovo nome \n"_s << std::optional(u"Nuovo nome"_s);
    QTest::newRow("empty") << group << QString() << std::optional<QString>();
    QTest::newRow("blanks") << group << u"  \t"_s << std::optional<QString>();
    QTest::newRow("the title") << group << u"Cantiere via Roma"_s << std::optional<QString>();
    // The text is trimmed first and compared with the title afterwards, so blanks around the same
    // title are no change.
    QTest::newRow("the title with blanks") << group << u"  Cantiere via Roma "_s << std::optional<QString>();
    // A plain e followed by the combining grave accent is the same letter as è to the reader, so
    // it must not count as a new name although the characters differ.
    QTest::newRow("the title, decomposed") << u"g-caffe"_s << u"Caffe\u0300"_s << std::optional<QString>();
    // Case does count: only equivalent characters are treated as equal.
    QTest::newRow("another case") << group << u"cantiere via roma"_s << std::optional(u"cantiere via roma"_s);
    // There is no title to compare with, so any name that is not blank is sent.
    QTest::newRow("unknown group") << u"g-unknown"_s << u"Nome"_s << std::optional(u"Nome"_s);
}

void TestGroups::rename()
{
    QFETCH(QString, conversationID);
    QFETCH(QString, typed);
    QFETCH(std::optional<QString>, sent);

    ChatState state = crowded();
    // A copy of the known group with its own id and title, so it has real members and can be
    // inspected like the first. It has to be in the state before the scene is built from it.
    Conversation caffe = state.conversations.value(group);
    caffe.id = u"g-caffe"_s;
    caffe.title = u"Caffè"_s;
    state.conversations.insert(caffe.id, caffe);
    GroupScene scene(state);
    QVERIFY(scene.online());
    GroupController &controller = scene.inspect(conversationID);
    controller.setName(typed);
    controller.rename();
    // Needed in both branches: it shows that an unwanted request had its chance to arrive, and
    // that a wanted one has arrived.
    QVERIFY(scene.roundTrip());
    if (!sent) {
        QCOMPARE(scene.groupRequests(), 0);
        // A name that is not sent stays in the field exactly as typed, blanks included.
        QCOMPARE(controller.name(), typed);
        return;
    }
    QCOMPARE(scene.groupRequests(), 1);
    // The marker of roundTrip() went out later, so the first request is the rename.
    QCOMPARE(scene.peer.requests.first().get<UpdateGroupRequest>().name, sent);
}

void TestGroups::nameFollowsTheTitle()
{
    GroupScene scene;
    QVERIFY(scene.online());
    GroupController &controller = scene.inspect();
    QCOMPARE(controller.name(), u"Cantiere via Roma"_s);

    // Someone else renames the group while the field holds unsent text.
    controller.setName(u"Bozza di nome"_s);
    Conversation renamed = scene.peer.organization.conversations.value(group);
    renamed.title = u"Cantiere di via Roma"_s;
    // Delivered as a frame from the server, with no request behind it. The new title replaces the
    // draft in the field.
    scene.fixture.transport->last()->deliver(ServerFrame::conversation({renamed}));
    QTRY_COMPARE(controller.name(), u"Cantiere di via Roma"_s);

    // A rename of one's own comes back trimmed through the state.
    controller.setName(u"  Via Roma 12  "_s);
    controller.rename();
    // The title changes only when the answer is in the state, so it is waited for; the name must
    // have changed together with it.
    QTRY_COMPARE(controller.title(), u"Via Roma 12"_s);
    QCOMPARE(controller.name(), u"Via Roma 12"_s);
}

void TestGroups::oneRemovalAtATime()
{
    GroupScene scene;
    scene.peer.holds.insert(ClientFrame::Kind::UpdateGroup);
    QVERIFY(scene.online());
    GroupController &controller = scene.inspect();
    QVERIFY(controller.members()->person(sara)->canRemove);
    // Nobody can be removed by their own hand in the list, not even staff: one's own way out is
    // leave().
    QVERIFY(!controller.members()->person(giulia)->canRemove);

    // Three calls, two requests: the second one for Sara is dropped because hers is still waiting,
    // while Marco's goes out. The limit is per member, not per group.
    controller.removeMember(sara);
    controller.removeMember(sara);
    controller.removeMember(marco);
    QVERIFY(scene.roundTrip());
    QCOMPARE(scene.groupRequests(), 2);
    QVERIFY(controller.members()->person(sara)->isBusy);

    // Answers come from the front of the list, so this is Sara's. Marco's stays held.
    scene.peer.answer(scene.peer.held.takeFirst());
    // Once out of the group she has no row, and person() gives nothing to look at.
    QTRY_VERIFY(!controller.members()->person(sara));
    QCOMPARE(scene.peer.requests.first().get<UpdateGroupRequest>().remove, QList<QString>{sara});
    // The end of one removal must not clear the busy mark of another.
    QVERIFY(controller.members()->person(marco)->isBusy);
}

void TestGroups::lateLeaveKeepsANewerSelection()
{
    GroupScene scene;
    scene.peer.holds.insert(ClientFrame::Kind::UpdateGroup);
    QVERIFY(scene.online());
    AppModel &model = *scene.model();
    GroupController &controller = scene.inspect();
    controller.leave();
    // The request has to be waiting at the peer before the selection moves, so that the answer
    // surely comes after the user has gone elsewhere.
    QTRY_COMPARE(scene.peer.held.size(), 1);
    model.setSelectedConversationID(contiChat);
    scene.peer.answer(scene.peer.held.takeFirst());
    QTRY_VERIFY(!scene.state().conversations.contains(group));
    QCOMPARE(model.selectedConversationID(), contiChat);
    // Leaving is an UpdateGroup that removes the viewer's own id, the same request as for removing
    // someone else.
    QCOMPARE(scene.peer.requests.first().get<UpdateGroupRequest>().remove, QList<QString>{giulia});
}

void TestGroups::errorUntilTheNextRequest()
{
    GroupScene scene;
    scene.peer.refusals.insert(ClientFrame::Kind::UpdateGroup, u"forbidden"_s);
    QVERIFY(scene.online());
    AppModel &model = *scene.model();
    GroupController &controller = scene.inspect();
    controller.leave();
    const QString refused = ChatError::server(u"forbidden"_s).errorDescription();
    QTRY_COMPARE(controller.error(), refused);
    // A refused leave changes nothing: the group is still the selection.
    QCOMPARE(model.selectedConversationID(), group);

    // A Return that sends nothing leaves it; a request that starts clears it.
    controller.rename();
    QCOMPARE(controller.error(), refused);
    scene.peer.refusals.clear();
    // The held answer keeps the outcome away, so the empty error comes from the start of the
    // removal. No waiting is needed, as it is cleared inside the call.
    scene.peer.holds.insert(ClientFrame::Kind::UpdateGroup);
    controller.removeMember(sara);
    QCOMPARE(controller.error(), QString());
}

void TestGroups::clientViewer()
{
    ChatState state = organization(Role::Client);
    GroupScene scene(state);
    QVERIFY(scene.online());
    AppModel &model = *scene.model();
    GroupController &controller = scene.inspect();
    QVERIFY(!controller.isStaff());
    // A client can remove none of the four, whoever among them is the viewer.
    for (const QString &member : {giulia, marco, paolo, sara})
        QVERIFY(!controller.members()->person(member)->canRemove);
    QCOMPARE(controller.members()->person(paolo)->detail, std::optional(u"Edilizia Rinaldi"_s));

    controller.leave();
    // The user is still on the group when the answer comes, so the selection is emptied, unlike in
    // lateLeaveKeepsANewerSelection. For a client the screen then goes to the home screen.
    QTRY_COMPARE(model.selectedConversationID(), QString());
    QTRY_COMPARE(model.screen(), AppModel::Screen::ClientHome);
}

// No display is needed: the controllers and models are tested without any view.
QTEST_GUILESS_MAIN(TestGroups)
#include "tst_groups.moc"
