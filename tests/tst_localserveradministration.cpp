/*
 * Exercises the local server's administrative requests end to end: avatars, invites into
 * companies, edits of client companies, and creating and changing groups. A test signs peers in
 * through the fixture, sends a frame with exchange, and checks the kinds and order of the frames
 * that come back. It then drains the other signed-in peers to see who else was told, and reads the
 * server's stored state to confirm that a change took hold or that a refusal left it alone. Peers
 * whose events matter must be signed in before the request is made, and draining a peer before the
 * next step keeps its events apart.
 */
#include "LocalServerFixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace DemoPeople;

// Qt Test calls the private slots in declaration order, and a slot with the _data suffix supplies
// the rows for the slot of the same name, which then runs once per row. Each test builds its own
// LocalServerFixture, so changes made in one test or row do not reach the next.
class TestLocalServerAdministration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clientsAreForbidden_data();
    void clientsAreForbidden();
    void setAvatar_data();
    void setAvatar();
    void avatarReachesWatchers();
    void inviteIntoNewCompany();
    void inviteRefusals_data();
    void inviteRefusals();
    void updateClientNotesAndName();
    void createGroup_data();
    void createGroup();
    void clientLeavesGroup();
    void clientMayOnlyLeave_data();
    void clientMayOnlyLeave();
    void staffChangesGroup();
};

void TestLocalServerAdministration::clientsAreForbidden_data()
{
    // All three requests carry the ID "r", so the test can check the reply's replyTo without a
    // column for it.
    QTest::addColumn<ClientFrame>("frame");
    QTest::newRow("invite") << ClientFrame::createInvite(InviteRequest{u"r"_s, {}, u"Nuova"_s, u"Nome"_s,
                                                                       u"nome@nuova.example"_s});
    QTest::newRow("update client") << ClientFrame::updateClient(UpdateClientRequest{u"r"_s, u"x"_s, u"Nome"_s, {}});
    QTest::newRow("create group") << ClientFrame::createGroup(CreateGroupRequest{u"r"_s, u"Gruppo"_s, {}});
}

void TestLocalServerAdministration::clientsAreForbidden()
{
    QFETCH(ClientFrame, frame);
    LocalServerFixture f;
    const qsizetype companies = f.server->clients().size();
    const qsizetype conversations = f.server->conversations().size();
    const QList<ServerFrame> frames = f.exchange(f.signIn(paolo), frame);
    // The sender is a client user, and these operations belong to staff. Beyond the error code,
    // the counts taken before the request show that the refusal came before any company,
    // conversation or invite was stored.
    QCOMPARE(LocalServerFixture::errorCode(frames), u"forbidden"_s);
    QCOMPARE(frames.first().get<ServerError>().replyTo, u"r"_s);
    QCOMPARE(f.server->clients().size(), companies);
    QCOMPARE(f.server->conversations().size(), conversations);
    QVERIFY(f.server->invites().isEmpty());
}

// An empty type marks a row that must be refused. The type is recognised from the leading bytes,
// as the request carries no type of its own.
void TestLocalServerAdministration::setAvatar_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("type");

    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    QTest::newRow("jpeg") << QByteArray::fromHex("ffd8ffe0") + QByteArray(100, 'j') << u"image/jpeg"_s;
    // The limit applies to the decoded bytes and is inclusive. Base64 turns both 409600 and 409601
    // bytes into 546136 characters, differing only in padding, so a check on the text length alone
    // could not tell this row from the next.
    QTest::newRow("png of 409600 bytes") << png + QByteArray(409600 - png.size(), 'p') << u"image/png"_s;
    QTest::newRow("png of 409601 bytes") << png + QByteArray(409601 - png.size(), 'p') << QString();
    QTest::newRow("gif") << QByteArray("GIF89a....") << QString();
    // The two leading bytes are not enough to be taken for a JPEG, just as seven of the eight PNG
    // signature bytes are refused in the next row.
    QTest::newRow("two bytes of jpeg") << QByteArray::fromHex("ffd8") << QString();
    QTest::newRow("png signature cut short") << png.left(7) << QString();
}

void TestLocalServerAdministration::setAvatar()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, type);

    LocalServerFixture f;
    const int peer = f.signIn(paolo);
    const QString image = QString::fromLatin1(data.toBase64());
    const QList<ServerFrame> frames = f.exchange(peer, ClientFrame::setAvatar(SetAvatarRequest{u"a"_s, image}));
    if (type.isEmpty()) {
        QCOMPARE(LocalServerFixture::errorCode(frames), u"image_invalid"_s);
        QVERIFY(!f.user(paolo).avatar);
        return;
    }
    // The sender gets the acknowledgement first and then the changed user. The extra parentheses
    // around the list keep the commas inside its braces from splitting the macro's arguments.
    QCOMPARE(LocalServerFixture::kinds(frames), (QStringList{u"ok"_s, u"user"_s}));
    // The avatar is stored as a data URL that reuses the sent base64 text unchanged behind the
    // detected type.
    QCOMPARE(f.user(paolo).avatar, u"data:"_s + type + u";base64,"_s + image);
}

void TestLocalServerAdministration::avatarReachesWatchers()
{
    LocalServerFixture f;
    const int peer = f.signIn(sara);
    const int staff = f.signIn(admin);
    const int sharesGroup = f.signIn(paolo);
    const int stranger = f.signIn(luca);

    // The four bytes encode to "/9j/AA==", a valid eight-character text from which the broken
    // variants below are made.
    const QString jpeg = QString::fromLatin1(QByteArray::fromHex("ffd8ff00").toBase64());
    // The variants are the text with a trailing newline, the text with one padding character
    // missing, and one with a different start and a non-ASCII character at the end. Decoding must
    // therefore be strict, because a lenient decoder would skip or tolerate such characters.
    for (const QString &bad : {jpeg + u"\n"_s, jpeg.left(jpeg.size() - 1), u"////"_s + jpeg.mid(4) + u"é"_s})
        QCOMPARE(LocalServerFixture::errorCode(f.exchange(peer, ClientFrame::setAvatar(SetAvatarRequest{u"a"_s, bad}))),
                 u"image_invalid"_s);
    f.exchange(peer, ClientFrame::setAvatar(SetAvatarRequest{u"a"_s, jpeg}));
    QCOMPARE(f.drain(staff).first().get<UserEvent>().user.email, sara);
    // Paolo is a client user in a group with Sara, so he sees the new photo but not her e-mail,
    // while staff above received the same user with it. Luca shares no conversation with her and
    // hears nothing.
    const User seen = f.drain(sharesGroup).first().get<UserEvent>().user;
    QVERIFY(!seen.email);
    QCOMPARE(seen.avatar, u"data:image/jpeg;base64,"_s + jpeg);
    QVERIFY(f.drain(stranger).isEmpty());

    // An empty image removes the photo.
    QCOMPARE(LocalServerFixture::kinds(f.exchange(peer, ClientFrame::setAvatar(SetAvatarRequest{u"b"_s, u""_s}))),
             (QStringList{u"ok"_s, u"user"_s}));
    QVERIFY(!f.user(sara).avatar);
}

void TestLocalServerAdministration::inviteIntoNewCompany()
{
    LocalServerFixture f;
    const int staff = f.signIn(admin);
    const int staffElsewhere = f.signIn(colleague);
    const int client = f.signIn(paolo);
    // The request has no company ID, only a name, so a company is created on the way. Its event
    // and that of its conversation come before the invite that refers to it.
    const QList<ServerFrame> frames = f.exchange(
        staff, ClientFrame::createInvite(InviteRequest{u"i"_s, {}, u"  Bar Sport "_s, u"Rita"_s, u"rita@bar.example"_s}));
    QCOMPARE(LocalServerFixture::kinds(frames), (QStringList{u"client"_s, u"conversation"_s, u"invite"_s}));
    const ClientCompany company = frames.first().get<ClientEvent>().client;
    // The surrounding spaces of the requested name are trimmed before storing.
    QCOMPARE(company.name, u"Bar Sport"_s);
    QVERIFY(!company.notes);
    QCOMPARE(company.createdAt, f.clock);
    QCOMPARE(frames.at(1).get<ConversationEvent>().conversation.clientID, company.id);
    QCOMPARE(frames.at(2).get<InviteCreated>().invite.clientID, company.id);
    // Other staff learn of the new company and its conversation, but the invite goes only to the
    // one who created it.
    QCOMPARE(LocalServerFixture::kinds(f.drain(staffElsewhere)), (QStringList{u"client"_s, u"conversation"_s}));
    QVERIFY(f.drain(client).isEmpty());
}

void TestLocalServerAdministration::inviteRefusals_data()
{
    QTest::addColumn<InviteRequest>("request");
    QTest::addColumn<QString>("code");

    QTest::newRow("blank name") << InviteRequest{u"i"_s, {}, u"Ditta"_s, u" "_s, u"a@b.example"_s}
                                << u"bad_request"_s;
    QTest::newRow("no @") << InviteRequest{u"i"_s, {}, u"Ditta"_s, u"Nome"_s, u"ab.example"_s} << u"bad_request"_s;
    // Spaces and upper case do not hide a match: the address is compared with existing accounts
    // after trimming and without regard to case.
    QTest::newRow("e-mail in use") << InviteRequest{u"i"_s, {}, u"Ditta"_s, u"Nome"_s, u" LUCA@ferramentagalli.example "_s}
                                   << u"email_in_use"_s;
    // A company ID that is given must exist. The server does not fall back to creating a company
    // from the name next to it.
    QTest::newRow("unknown company despite a name")
        << InviteRequest{u"i"_s, u"nessuna"_s, u"Ditta"_s, u"Nome"_s, u"a@b.example"_s} << u"not_found"_s;
    QTest::newRow("no company at all") << InviteRequest{u"i"_s, {}, u"  "_s, u"Nome"_s, u"a@b.example"_s}
                                       << u"bad_request"_s;
}

void TestLocalServerAdministration::inviteRefusals()
{
    QFETCH(InviteRequest, request);
    QFETCH(QString, code);
    LocalServerFixture f;
    const qsizetype companies = f.server->clients().size();
    QCOMPARE(LocalServerFixture::errorCode(f.exchange(f.signIn(admin), ClientFrame::createInvite(request))), code);
    // Some rows name a company that does not exist yet, so an unchanged count shows that
    // validation finishes before a company is created.
    QCOMPARE(f.server->clients().size(), companies);
    QVERIFY(f.server->invites().isEmpty());
}

void TestLocalServerAdministration::updateClientNotesAndName()
{
    LocalServerFixture f;
    const int staff = f.signIn(admin);
    const int staffElsewhere = f.signIn(colleague);
    const int client = f.signIn(paolo);
    const QString companyID = f.server->conversations().value(f.conversationID(companyA)).clientID.value();

    // Notes are kept exactly as typed, spaces included, and reach other staff but not the
    // company's own users. The name is left unset, which means it is not to be changed.
    QCOMPARE(LocalServerFixture::kinds(f.exchange(
                 staff, ClientFrame::updateClient(UpdateClientRequest{u"u"_s, companyID, {}, u" nota "_s}))),
             QStringList{u"ok"_s});
    const QList<ServerFrame> colleagueSaw = f.drain(staffElsewhere);
    QCOMPARE(colleagueSaw.first().get<ClientEvent>().client.notes, u" nota "_s);
    QVERIFY(f.drain(client).isEmpty());

    QCOMPARE(LocalServerFixture::errorCode(f.exchange(
                 staff, ClientFrame::updateClient(UpdateClientRequest{u"u"_s, companyID, u"  "_s, {}}))),
             u"bad_request"_s);
    QCOMPARE(LocalServerFixture::errorCode(f.exchange(
                 staff, ClientFrame::updateClient(UpdateClientRequest{u"u"_s, u"nessuna"_s, u"X"_s, {}}))),
             u"not_found"_s);

    // A rename also retitles the company's conversation, so the sender gets a conversation event
    // before the acknowledgement, whereas a change of notes gave only "ok". The name is trimmed,
    // unlike the notes.
    QCOMPARE(LocalServerFixture::kinds(f.exchange(
                 staff, ClientFrame::updateClient(UpdateClientRequest{u"u"_s, companyID, u" Rinaldi Costruzioni "_s, {}}))),
             (QStringList{u"conversation"_s, u"ok"_s}));
    // The fixture finds conversations by title, so the lookup has to use the new name from here
    // on.
    QCOMPARE(f.server->conversations().value(f.conversationID(u"Rinaldi Costruzioni"_s)).clientID, companyID);
    // This peer was drained after the notes change, so exactly two frames also show that the two
    // refused updates in between sent it nothing.
    const QList<ServerFrame> clientSaw = f.drain(client);
    QCOMPARE(LocalServerFixture::kinds(clientSaw), (QStringList{u"conversation"_s, u"client"_s}));
    // The notes are stripped from the copy sent to a client user, while the last check shows them
    // still stored after an update that left them unset.
    QVERIFY(!clientSaw.last().get<ClientEvent>().client.notes);
    QCOMPARE(clientSaw.last().get<ClientEvent>().client.name, u"Rinaldi Costruzioni"_s);
    QCOMPARE(f.server->clients().value(companyID).notes, u" nota "_s);
}

void TestLocalServerAdministration::createGroup_data()
{
    QTest::addColumn<QStringList>("members"); // e-mails; "?" an unknown ID; "*" repeats the list 100 times
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");

    // Duplicates collapse to their first position and the creator is appended, so Paolo, Luca,
    // Paolo becomes Paolo, Luca, Giulia.
    QTest::newRow("duplicates and creator") << QStringList{paolo, luca, paolo} << u" Fornitori "_s << QString();
    // The creator does not count as a member to invite, so this row fails just like the empty
    // list.
    QTest::newRow("creator alone") << QStringList{admin} << u"Solo"_s << u"bad_request"_s;
    QTest::newRow("nobody") << QStringList{} << u"Solo"_s << u"bad_request"_s;
    QTest::newRow("name of 81") << QStringList{paolo} << QString(81, u'g') << u"bad_request"_s;
    // The unknown ID is reported as not_found, ahead of the bad_request that a group without other
    // members would get.
    QTest::newRow("unknown member before size") << QStringList{u"?"_s} << u"Gruppo"_s << u"not_found"_s;
    // The 100 generated users plus the creator make 101, so the creator counts towards the limit.
    QTest::newRow("101 members") << QStringList{u"*"_s} << u"Gruppo"_s << u"bad_request"_s;
}

void TestLocalServerAdministration::createGroup()
{
    QFETCH(QStringList, members);
    QFETCH(QString, name);
    QFETCH(QString, code);

    LocalServerFixture f;
    QList<QString> ids;
    for (const QString &member : members) {
        if (member == u"?"_s) {
            ids.append(u"nessuno"_s);
        } else if (member == u"*"_s) {
            const ClientCompany company = f.server->addCompany(u"Grande"_s);
            for (int i = 0; i < 100; ++i)
                ids.append(f.server->addClientUser(u"P%1"_s.arg(i), u"p%1@g.example"_s.arg(i), u"pw"_s, company.id).id);
        } else {
            ids.append(f.userID(member));
        }
    }
    const int staff = f.signIn(admin);
    const int member = f.signIn(luca);
    // Counted after the loop above, since the "*" row adds a company there and the comparison
    // should measure only the request.
    const qsizetype conversations = f.server->conversations().size();
    const QList<ServerFrame> frames = f.exchange(staff, ClientFrame::createGroup(CreateGroupRequest{u"g"_s, name, ids}));
    if (!code.isEmpty()) {
        QCOMPARE(LocalServerFixture::errorCode(frames), code);
        QCOMPARE(f.server->conversations().size(), conversations);
        return;
    }
    QCOMPARE(LocalServerFixture::kinds(frames), (QStringList{u"ok"_s, u"conversation"_s}));
    const QString groupID = frames.first().get<OKReply>().conversationID.value();
    const Conversation group = frames.last().get<ConversationEvent>().conversation;
    QCOMPARE(group.id, groupID);
    QCOMPARE(group.title, u"Fornitori"_s);
    QCOMPARE(group.memberIDs, (QList<QString>{f.userID(paolo), f.userID(luca), f.userID(admin)}));

    // A client member learns the group and its people, e-mail only its own.
    const QList<ServerFrame> seen = f.drain(member);
    QCOMPARE(seen.first().get<ConversationEvent>().conversation, group);
    // One conversation frame, then one user frame for each of the three members.
    QCOMPARE(seen.size(), 4);
    for (const ServerFrame &frame : seen.mid(1)) {
        const User user = frame.get<UserEvent>().user;
        QCOMPARE(user.email.has_value(), user.id == f.userID(luca));
    }
}

void TestLocalServerAdministration::clientLeavesGroup()
{
    LocalServerFixture f;
    const int client = f.signIn(sara);
    const int staff = f.signIn(admin);
    const int other = f.signIn(paolo);
    const QString groupID = f.conversationID(group);
    // A client user may remove itself. It is told that the conversation is gone, while those who
    // stay receive the updated conversation.
    const QList<ServerFrame> frames = f.exchange(
        client, ClientFrame::updateGroup(UpdateGroupRequest{u"l"_s, groupID, {}, {}, QList<QString>{f.userID(sara)}}));
    QCOMPARE(LocalServerFixture::kinds(frames), (QStringList{u"ok"_s, u"conversationRemoved"_s}));
    QCOMPARE(LocalServerFixture::kinds(f.drain(staff)), QStringList{u"conversation"_s});
    // Paolo, a client member, also gets the remaining people.
    QCOMPARE(LocalServerFixture::kinds(f.drain(other)),
             (QStringList{u"conversation"_s, u"user"_s, u"user"_s, u"user"_s}));
    QVERIFY(!f.server->conversations().value(groupID).memberIDs->contains(f.userID(sara)));
    // Membership is checked on every send, so a peer that is still signed in loses access as soon
    // as it leaves.
    QCOMPARE(LocalServerFixture::errorCode(f.exchange(
                 client, ClientFrame::send(SendRequest{u"s"_s, groupID, u"ci sono?"_s, {}}))),
             u"forbidden"_s);
}

void TestLocalServerAdministration::clientMayOnlyLeave_data()
{
    QTest::addColumn<UpdateGroupRequest>("request");
    QTest::addColumn<QString>("code");
    // "me" and "other" are replaced by Sara's and Giulia's IDs, "ghost" is no account.
    QTest::newRow("leave and remove another") << UpdateGroupRequest{u"u"_s, {}, {}, {}, QList<QString>{u"me"_s, u"other"_s}}
                                              << u"forbidden"_s;
    QTest::newRow("leave and rename") << UpdateGroupRequest{u"u"_s, {}, u"Nuovo"_s, {}, QList<QString>{u"me"_s}}
                                      << u"forbidden"_s;
    QTest::newRow("add someone") << UpdateGroupRequest{u"u"_s, {}, {}, QList<QString>{u"other"_s}, {}}
                                 << u"forbidden"_s;
    // Unknown IDs and overlong titles are reported before the permission check, so this row and
    // the next do not give "forbidden" although the sender may make neither change.
    QTest::newRow("add a ghost") << UpdateGroupRequest{u"u"_s, {}, {}, QList<QString>{u"ghost"_s}, {}}
                                 << u"not_found"_s;
    QTest::newRow("rename to 81") << UpdateGroupRequest{u"u"_s, {}, QString(81, u'n'), {}, {}} << u"bad_request"_s;
}

void TestLocalServerAdministration::clientMayOnlyLeave()
{
    QFETCH(UpdateGroupRequest, request);
    QFETCH(QString, code);
    LocalServerFixture f;
    const QString groupID = f.conversationID(group);
    // Real IDs exist only once the fixture is built, so the rows hold placeholders that are
    // swapped here. A list that is unset stays unset, and "ghost" passes through unchanged to
    // remain unknown.
    auto resolve = [&](std::optional<QList<QString>> &ids) {
        if (!ids)
            return;
        for (QString &id : *ids)
            id = id == u"me"_s ? f.userID(sara) : id == u"other"_s ? f.userID(admin) : id;
    };
    request.conversationID = groupID;
    resolve(request.add);
    resolve(request.remove);
    // The whole conversation is compared afterwards, so a request that is partly allowed, such as
    // leaving while renaming, must not be applied in part.
    const Conversation before = f.server->conversations().value(groupID);
    QCOMPARE(LocalServerFixture::errorCode(f.exchange(f.signIn(sara), ClientFrame::updateGroup(request))), code);
    QCOMPARE(f.server->conversations().value(groupID), before);
}

void TestLocalServerAdministration::staffChangesGroup()
{
    LocalServerFixture f;
    const QString groupID = f.conversationID(group);
    const int outsider = f.signIn(colleague);
    // Marco is a member; remove him, then he may no longer change it.
    const int giulia = f.signIn(admin);
    // One request renames, adds and removes together. The title is trimmed, Luca listed twice is
    // added once at the end, and the unknown ID "x" in the removal list is ignored, whereas an
    // unknown ID to add is refused.
    QCOMPARE(LocalServerFixture::kinds(f.exchange(
                 giulia, ClientFrame::updateGroup(UpdateGroupRequest{u"u"_s, groupID, u" Cantiere "_s,
                                                                     QList<QString>{f.userID(luca), f.userID(luca)},
                                                                     QList<QString>{f.userID(colleague), u"x"_s}}))),
             (QStringList{u"ok"_s, u"conversation"_s}));
    const Conversation changed = f.server->conversations().value(groupID);
    QCOMPARE(changed.title, u"Cantiere"_s);
    QCOMPARE(changed.memberIDs,
             (QList<QString>{f.userID(admin), f.userID(paolo), f.userID(sara), f.userID(luca)}));
    // Administrative changes leave the conversation's revision where it was.
    QCOMPARE(changed.revision, 0);
    QCOMPARE(LocalServerFixture::kinds(f.drain(outsider)), QStringList{u"conversationRemoved"_s});
    QCOMPARE(LocalServerFixture::errorCode(f.exchange(
                 outsider, ClientFrame::updateGroup(UpdateGroupRequest{u"u"_s, groupID, u"Mio"_s, {}, {}}))),
             u"forbidden"_s);
    // A company's conversation cannot be changed as a group, even by staff. The answer is
    // bad_request rather than forbidden, as the fault lies in the kind of conversation.
    QCOMPARE(LocalServerFixture::errorCode(f.exchange(
                 giulia, ClientFrame::updateGroup(UpdateGroupRequest{u"u"_s, f.conversationID(companyA), u"X"_s, {}, {}}))),
             u"bad_request"_s);

    // Emptying the group keeps it stored, out of everybody's reach.
    f.exchange(giulia, ClientFrame::updateGroup(UpdateGroupRequest{u"u"_s, groupID, {}, {}, *changed.memberIDs}));
    QVERIFY(f.server->conversations().value(groupID).memberIDs->isEmpty());
    QVERIFY(f.server->recipients(groupID).isEmpty());
}

// Runs the tests with a QCoreApplication only, so no display is needed. Because the Q_OBJECT class
// is defined in a .cpp file, its moc output has to be included below, after the class.
QTEST_GUILESS_MAIN(TestLocalServerAdministration)
#include "tst_localserveradministration.moc"
