/*
 * Tests how the local server handles accounts: signing in, resuming, logging out, invites,
 * sign-up, presence and stored passwords. The server runs inside the test process behind
 * LocalServerFixture: connect gives a peer number, exchange sends a frame for that peer and
 * returns the frames it got back, and drain collects what a peer was sent because of someone
 * else's action. Expiry and dates follow the fixture's clock, which a test sets by hand, so
 * nothing waits for real time. The tests build their own fixture and share no state, but within a
 * test the order matters, since frames stay queued until they are drained.
 */
#include "LocalServerFixture.h"

#include "support/InviteCode.h"
#include "support/LongDate.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace DemoPeople;
using Kind = ServerFrame::Kind;

// QTest runs a slot ending in _data first and then calls the slot of the same name once for each
// row it added.
class TestLocalServerAccounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void staffWelcomeSeesEverything();
    void clientWelcomeSeesOwnCompanyAndGroups();
    void signInErrors_data();
    void signInErrors();
    void loginOnSignedInPeerIsRefused();
    void resumeKeepsTokenAndLogoutRevokesIt();
    void requestsBeforeSignInAreNotAuthenticated();
    void presenceFollowsLastConnection();
    void dropAllConnectionsAndRevokeTokens();
    void simulatedOnlineUserMakesNoPresence();
    void inviteLifeCycle();
    void redeemRefusals_data();
    void redeemRefusals();
    void signUpCreatesCompanyAndAnnouncesIt();
    void signUpRefusals_data();
    void signUpRefusals();
    void credentials();
};

// Signs in as staff and checks the whole welcome against the demo data, so a change to that data
// has to be followed here.
void TestLocalServerAccounts::staffWelcomeSeesEverything()
{
    LocalServerFixture f;
    const int peer = f.connect();
    // The address has blanks around it and different capitals, yet must match the account: e-mail
    // addresses are trimmed and compared without regard to case.
    const QList<ServerFrame> frames =
        f.exchange(peer, ClientFrame::login(LoginRequest{u"  GIULIA@Orvel.example "_s, DemoData::password(), f.client()}));
    QCOMPARE(LocalServerFixture::kinds(frames), QStringList{u"welcome"_s});
    const Welcome welcome = frames.first().get<Welcome>();

    QCOMPARE(welcome.me.id, f.userID(admin));
    QCOMPARE(welcome.organization, u"Orvel"_s);
    QCOMPARE(welcome.users.size(), 6);
    // Staff get everyone's e-mail; a client's welcome, tested next, carries only his own.
    for (const User &user : welcome.users)
        QVERIFY(user.email.has_value());
    // Compares names with the plain string order, not a locale's, so the server has to sort the
    // same way.
    QVERIFY(std::is_sorted(welcome.users.cbegin(), welcome.users.cend(),
                           [](const User &a, const User &b) { return a.name < b.name; }));
    QCOMPARE(welcome.clients.size(), 5);
    const auto companyWithNotes = std::find_if(welcome.clients.cbegin(), welcome.clients.cend(),
                                               [](const ClientCompany &c) { return c.name == companyB; });
    QCOMPARE(companyWithNotes->notes, u"Contratto di assistenza annuale, rinnovo a gennaio."_s);

    QStringList titles;
    QMap<QString, qint64> unread;
    for (const Conversation &conversation : welcome.conversations) {
        titles.append(conversation.title);
        // Unread is the last sequence number minus the user's own read mark: with lastSeq 5 and a
        // mark of 3, two are unread. A user without a mark counts from 0.
        unread.insert(conversation.title, conversation.lastSeq - conversation.reads.value(welcome.me.id));
    }
    // A list and not a set: the order in which the server sends the conversations is part of the
    // check.
    QCOMPARE(titles, (QStringList{group, companyA, companyC, companyE, companyD, companyB}));
    QCOMPARE(unread.value(companyA), 2);
    QCOMPARE(unread.value(companyD), 1);
    // value gives 0 for a missing title too, but the comparison of titles above has already shown
    // that these are present.
    QCOMPARE(unread.value(companyB) + unread.value(companyC) + unread.value(group) + unread.value(companyE), 0);

    // Compared as sets because the order carries no meaning. Only one peer is connected, so the
    // other two are online by simulation.
    QCOMPARE(QSet<QString>(welcome.online.cbegin(), welcome.online.cend()),
             (QSet<QString>{f.userID(admin), f.userID(colleague), f.userID(anna)}));
    QVERIFY(!welcome.token.isEmpty());
}

// The counterpart of the staff test: the same demo data seen by a client, with other companies,
// their people and the internal notes left out.
void TestLocalServerAccounts::clientWelcomeSeesOwnCompanyAndGroups()
{
    LocalServerFixture f;
    const int peer = f.connect();
    const QList<ServerFrame> frames =
        f.exchange(peer, ClientFrame::login(LoginRequest{paolo, DemoData::password(), f.client()}));
    const Welcome welcome = frames.first().get<Welcome>();

    QStringList people;
    for (const User &user : welcome.users) {
        people.append(user.name);
        // True for exactly one entry, his own; the people he can see come without an address.
        QCOMPARE(user.email.has_value(), user.id == welcome.me.id);
    }
    // Staff, himself, and Sara through the group they share; not Luca nor Anna.
    QCOMPARE(people, (QStringList{u"Giulia Ferraris"_s, u"Marco Bellini"_s, u"Paolo Rinaldi"_s, u"Sara Conti"_s}));
    QCOMPARE(welcome.me.email, paolo);
    QCOMPARE(welcome.clients.size(), 1);
    QCOMPARE(welcome.clients.first().name, companyA);
    // The notes are for the staff, so the field must be absent and not merely empty.
    QVERIFY(!welcome.clients.first().notes.has_value());
    QStringList titles;
    for (const Conversation &conversation : welcome.conversations)
        titles.append(conversation.title);
    QCOMPARE(titles, (QStringList{group, companyA}));
    // Anna is simulated online but not visible to him.
    QCOMPARE(QSet<QString>(welcome.online.cbegin(), welcome.online.cend()),
             (QSet<QString>{f.userID(colleague), f.userID(paolo)}));
}

// Rows pair a first frame with the server's minimum build and the expected error code. A minimum
// of 0 switches the build check off in effect, as no build is lower.
void TestLocalServerAccounts::signInErrors_data()
{
    QTest::addColumn<ClientFrame>("frame");
    QTest::addColumn<qint64>("minimumBuild");
    QTest::addColumn<QString>("code");

    const ClientInfo good = LocalServerFixture::client();
    QTest::newRow("wrong password") << ClientFrame::login(LoginRequest{admin, u"sbagliata"_s, good}) << qint64(0)
                                    << u"invalid_credentials"_s;
    // The same code as for a wrong password, so the answer does not tell whether the address has
    // an account.
    QTest::newRow("unknown e-mail") << ClientFrame::login(LoginRequest{u"nessuno@orvel.example"_s,
                                                                      DemoData::password(), good})
                                    << qint64(0) << u"invalid_credentials"_s;
    // Unlike the e-mail, the password is not trimmed: one trailing blank makes it a different
    // password.
    QTest::newRow("password with a blank") << ClientFrame::login(LoginRequest{admin, DemoData::password() + u" "_s,
                                                                             good})
                                           << qint64(0) << u"invalid_credentials"_s;
    // Refused although the minimum build is 0, so the protocol number is checked on its own.
    QTest::newRow("old protocol") << ClientFrame::login(LoginRequest{admin, DemoData::password(),
                                                                    LocalServerFixture::client(2)})
                                  << qint64(0) << u"upgrade_required"_s;
    // Build 41 against a minimum of 42, one below the limit; the retry in signInErrors then gets
    // in with 42.
    QTest::newRow("old build") << ClientFrame::login(LoginRequest{admin, DemoData::password(),
                                                                 LocalServerFixture::client(3, 41)})
                               << qint64(42) << u"upgrade_required"_s;
    // The password is wrong as well, yet the version error wins: the server checks the client's
    // version before the credentials.
    QTest::newRow("old build, wrong password") << ClientFrame::login(LoginRequest{admin, u"x"_s,
                                                                                 LocalServerFixture::client(3, 41)})
                                               << qint64(42) << u"upgrade_required"_s;
    QTest::newRow("resume unknown token") << ClientFrame::resume(ResumeRequest{u"nope"_s, good}) << qint64(0)
                                          << u"session_expired"_s;
    QTest::newRow("redeem unknown code") << ClientFrame::redeem(RedeemRequest{u"AAAA-BBBB"_s, u"Nome"_s,
                                                                             u"password1"_s, good})
                                         << qint64(0) << u"invalid_invite"_s;
}

// Sends the row's frame as the first one on a new connection, checks the error, then signs in
// properly on that same connection.
void TestLocalServerAccounts::signInErrors()
{
    QFETCH(ClientFrame, frame);
    QFETCH(qint64, minimumBuild);
    QFETCH(QString, code);

    LocalServerFixture f;
    LocalServer::Options options = f.server->options();
    options.minimumBuild = minimumBuild;
    // Replaces the fixture's server with one using the changed options. This must come before
    // connect, because a peer belongs to the server it connected to.
    f.server = LocalServer::seeded(options);
    const int peer = f.connect();
    const QList<ServerFrame> frames = f.exchange(peer, frame);
    QCOMPARE(LocalServerFixture::errorCode(frames), code);
    const ServerError error = frames.first().get<ServerError>();
    // Sign-in frames carry no request id, so there is nothing to refer to in replyTo.
    QVERIFY(!error.replyTo && !error.message);
    // The minimum build goes along only when the client has to upgrade; with the other codes the
    // field is absent.
    QCOMPARE(error.minimumBuild, code == u"upgrade_required"_s ? std::optional<qint64>(minimumBuild) : std::nullopt);
    QVERIFY(!f.server->peerUserID(peer));

    // The refused peer may still sign in on the same connection.
    const QList<ServerFrame> retry =
        f.exchange(peer, ClientFrame::login(LoginRequest{admin, DemoData::password(), f.client(3, minimumBuild)}));
    // The retry's build equals the minimum, 0 or 42 depending on the row, so this also shows that
    // the minimum itself is accepted.
    QCOMPARE(LocalServerFixture::kinds(retry), QStringList{u"welcome"_s});
}

// Uses valid credentials of another user, so the refusal comes from the peer's state and not from
// the login itself.
void TestLocalServerAccounts::loginOnSignedInPeerIsRefused()
{
    LocalServerFixture f;
    const int peer = f.signIn(admin);
    const QList<ServerFrame> frames =
        f.exchange(peer, ClientFrame::login(LoginRequest{paolo, DemoData::password(), f.client()}));
    QCOMPARE(LocalServerFixture::errorCode(frames), u"bad_request"_s);
    // The refused login must not switch the connection to the other user.
    QCOMPARE(f.server->peerUserID(peer), f.userID(admin));
}

// Follows two tokens of one user: a resume gives the same token back, and a logout ends that token
// but not the other.
void TestLocalServerAccounts::resumeKeepsTokenAndLogoutRevokesIt()
{
    LocalServerFixture f;
    const int first = f.connect();
    const QString token =
        f.exchange(first, ClientFrame::login(LoginRequest{admin, DemoData::password(), f.client()})).first().get<Welcome>().token;
    QCOMPARE(token.size(), 43);
    const int second = f.connect();
    const QString other =
        f.exchange(second, ClientFrame::login(LoginRequest{admin, DemoData::password(), f.client()})).first().get<Welcome>().token;
    QVERIFY(token != other);

    // A lost connection is not a logout; the token must outlive it for the resume below to work.
    f.server->disconnect(first);
    const int third = f.connect();
    const QList<ServerFrame> resumed = f.exchange(third, ClientFrame::resume(ResumeRequest{token, f.client()}));
    QCOMPARE(resumed.first().get<Welcome>().token, token);

    // Logout has no answer frame. The sign for the client is that its queue is finished, checked
    // next.
    QVERIFY(f.exchange(third, ClientFrame::logout()).isEmpty());
    QVERIFY(f.queues.value(third)->isFinished());
    // Tries the revoked token first and the valid one after it on the same connection, which a
    // refused resume therefore leaves open.
    const int fourth = f.connect();
    QCOMPARE(LocalServerFixture::errorCode(f.exchange(fourth, ClientFrame::resume(ResumeRequest{token, f.client()}))),
             u"session_expired"_s);
    // The other sign-in's token is untouched.
    QCOMPARE(LocalServerFixture::kinds(f.exchange(fourth, ClientFrame::resume(ResumeRequest{other, f.client()}))),
             QStringList{u"welcome"_s});
}

// Sends requests from a peer that has not signed in, then one from a peer that has already left.
void TestLocalServerAccounts::requestsBeforeSignInAreNotAuthenticated()
{
    LocalServerFixture f;
    const int peer = f.connect();
    const QList<ServerFrame> history = f.exchange(
        peer, ClientFrame::history(HistoryRequest{u"r1"_s, f.conversationID(companyA), {}, {}, 50}));
    QCOMPARE(LocalServerFixture::errorCode(history), u"not_authenticated"_s);
    // A history request has an id, and the error repeats it so that the client can tell which
    // request failed.
    QCOMPARE(history.first().get<ServerError>().replyTo, u"r1"_s);
    const QList<ServerFrame> typing =
        f.exchange(peer, ClientFrame::typing(TypingRequest{f.conversationID(companyA), true}));
    QCOMPARE(LocalServerFixture::errorCode(typing), u"not_authenticated"_s);
    // A typing notice has no id, so its error refers to nothing.
    QVERIFY(!typing.first().get<ServerError>().replyTo);

    // A frame from a connection that is gone is ignored.
    f.server->disconnect(peer);
    f.server->receive(ClientFrame::send(SendRequest{u"r2"_s, f.conversationID(companyA), u"x"_s, {}}), peer);
    QVERIFY(f.drain(peer).isEmpty());
    // The next number follows directly: the number of the closed connection is not used again, and
    // the late frame did not create a peer.
    QCOMPARE(f.connect(), peer + 1);
}

// A user is online while at least one of his connections is signed in. Others hear of the first
// sign-in and of the last ending, not of changes in between.
void TestLocalServerAccounts::presenceFollowsLastConnection()
{
    LocalServerFixture f;
    const int watcher = f.signIn(admin);
    const int first = f.signIn(paolo);
    const QString paoloID = f.userID(paolo);
    f.server->disconnect(first);
    QCOMPARE(LocalServerFixture::kinds(f.drain(watcher)), QStringList{u"presence"_s});

    // Signs in with connect and exchange, and the online event then waits in the watcher's queue
    // for the drain below.
    const int peerA = f.connect();
    f.exchange(peerA, ClientFrame::login(LoginRequest{paolo, DemoData::password(), f.client()}));
    QList<ServerFrame> seen = f.drain(watcher);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().get<PresenceEvent>(), (PresenceEvent{paoloID, true}));

    // A second connection for a user who is already online: neither the watcher nor his own first
    // connection gets an event.
    const int peerB = f.connect();
    const Welcome second =
        f.exchange(peerB, ClientFrame::login(LoginRequest{paolo, DemoData::password(), f.client()})).first().get<Welcome>();
    // The welcome still lists him as online, since that list gives the state and not a change.
    QVERIFY(second.online.contains(paoloID));
    QVERIFY(f.drain(watcher).isEmpty());
    QVERIFY(f.drain(peerA).isEmpty());

    // One of two connections ends, so he stays online and the watcher hears nothing.
    f.server->disconnect(peerA);
    QVERIFY(f.drain(watcher).isEmpty());
    // Logging out of the remaining connection ends his presence just as a disconnect does.
    f.exchange(peerB, ClientFrame::logout());
    seen = f.drain(watcher);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().get<PresenceEvent>(), (PresenceEvent{paoloID, false}));
}

// Keeps two operations apart: revoking tokens affects later resumes, while dropping connections
// closes the open ones.
void TestLocalServerAccounts::dropAllConnectionsAndRevokeTokens()
{
    LocalServerFixture f;
    const int staff = f.connect();
    const QString token =
        f.exchange(staff, ClientFrame::login(LoginRequest{admin, DemoData::password(), f.client()})).first().get<Welcome>().token;
    const int client = f.signIn(paolo);
    // Does not sign in, yet counts: two signed-in peers and this one make the 3 below.
    f.connect();
    QCOMPARE(f.server->connectionCount(), 3);
    f.server->revokeAllTokens();
    QCOMPARE(f.server->peerUserID(client), f.userID(paolo)); // still signed in
    f.server->dropAllConnections();
    QCOMPARE(f.server->connectionCount(), 0);
    for (int peer : f.queues.keys())
        QVERIFY(f.queues.value(peer)->isFinished());
    // The first dropped peer's offline presence reached the one dropped after it.
    QCOMPARE(LocalServerFixture::kinds(f.drain(client)), QStringList{u"presence"_s});
    // Dropping the connections does not stop the server: a new one is accepted, and it is the
    // revoked token that is refused.
    QCOMPARE(LocalServerFixture::errorCode(f.exchange(f.connect(), ClientFrame::resume(ResumeRequest{token, f.client()}))),
             u"session_expired"_s);
}

// A user simulated as online already counts as present, so his real connection coming and going
// changes nothing for the others.
void TestLocalServerAccounts::simulatedOnlineUserMakesNoPresence()
{
    LocalServerFixture f;
    const int watcher = f.signIn(admin);
    const int marco = f.signIn(colleague);
    QVERIFY(f.drain(watcher).isEmpty());
    f.server->disconnect(marco);
    QVERIFY(f.drain(watcher).isEmpty());
}

// Takes an invite from creation to first use, then tries it again, and checks both sides of the
// moment of expiry.
void TestLocalServerAccounts::inviteLifeCycle()
{
    LocalServerFixture f;
    const int staff = f.signIn(admin);
    const int other = f.signIn(colleague);
    // The company's id is reached through its conversation, which the fixture can look up by
    // title.
    const QString companyID = f.server->conversations().value(f.conversationID(companyE)).clientID.value();

    const QList<ServerFrame> created = f.exchange(
        staff, ClientFrame::createInvite(InviteRequest{u"i1"_s, companyID, {}, u" Elena Marchetti "_s,
                                                        u" Elena@Officina.example "_s}));
    QCOMPARE(LocalServerFixture::kinds(created), QStringList{u"invite"_s});
    const Invite invite = created.first().get<InviteCreated>().invite;
    // Name and address lose the blanks around them, but the address keeps its capitals, which
    // matter only for display.
    QCOMPARE(invite.name, u"Elena Marchetti"_s);
    QCOMPARE(invite.email, u"Elena@Officina.example"_s);
    QCOMPARE(invite.expiresAt, f.clock.addDays(7));
    // The code is handed out in normalized form already, so normalizing it again must change
    // nothing.
    QCOMPARE(InviteCode::normalize(invite.code), invite.code);
    // The invite goes to the staff member who asked for it; a colleague is not told.
    QVERIFY(f.drain(other).isEmpty());

    // Typed loosely, one millisecond before expiry: still valid.
    f.clock = invite.expiresAt.addMSecs(-1);
    // Lower case, no dash and a stray blank: a code such as ABCD-EFGH would arrive as "ab cdefgh"
    // and must still be recognized.
    QString typed = invite.code.toLower();
    typed.remove(u'-');
    typed.insert(2, u' ');
    const int newcomer = f.connect();
    const QList<ServerFrame> welcome = f.exchange(
        newcomer, ClientFrame::redeem(RedeemRequest{typed, u" Elena "_s, u" abcdef "_s, f.client()}));
    QCOMPARE(LocalServerFixture::kinds(welcome), QStringList{u"welcome"_s});
    const User elena = welcome.first().get<Welcome>().me;
    // The name comes from the redeeming person, trimmed, and replaces the one written in the
    // invite.
    QCOMPARE(elena.name, u"Elena"_s);
    // The redeem request has no e-mail or company field, so both can only come from the invite.
    QCOMPARE(elena.email, invite.email);
    QCOMPARE(elena.clientID, companyID);
    QCOMPARE(elena.role, Role::Client);
    // The staff learn the new user, with the e-mail; the password was taken as sent.
    const QList<ServerFrame> staffSaw = f.drain(staff);
    // The user frame comes first, so the staff client already knows the person whom the presence
    // frame refers to.
    QCOMPARE(LocalServerFixture::kinds(staffSaw), (QStringList{u"user"_s, u"presence"_s}));
    QCOMPARE(staffSaw.first().get<UserEvent>().user, elena);
    QCOMPARE(LocalServerFixture::kinds(f.exchange(f.connect(), ClientFrame::login(LoginRequest{
                                                                   invite.email, u" abcdef "_s, f.client()}))),
             QStringList{u"welcome"_s});

    // Single use.
    QCOMPARE(LocalServerFixture::errorCode(f.exchange(
                 f.connect(), ClientFrame::redeem(RedeemRequest{invite.code, u"Altro"_s, u"password1"_s, f.client()}))),
             u"invalid_invite"_s);

    // Exactly at expiry: invalid.
    const Invite late = f.exchange(staff, ClientFrame::createInvite(InviteRequest{u"i2"_s, companyID, {}, u"Bruno"_s,
                                                                                  u"bruno@officina.example"_s}))
                            .first()
                            .get<InviteCreated>()
                            .invite;
    // Sets the clock to the very moment of expiry. Together with the successful redeem one
    // millisecond early, this fixes the rule: valid while now is before expiresAt.
    f.clock = late.expiresAt;
    QCOMPARE(LocalServerFixture::errorCode(f.exchange(
                 f.connect(), ClientFrame::redeem(RedeemRequest{late.code, u"Bruno"_s, u"password1"_s, f.client()}))),
             u"invalid_invite"_s);
    // A refused redeem must not mark the invite as used.
    QVERIFY(!f.server->invites().value(late.code).used);
}

// Rows hold the invite's e-mail, the name and password sent by the new user, and the expected
// error.
void TestLocalServerAccounts::redeemRefusals_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("code");

    // Two blanks count as no name, because the name is trimmed before it is checked.
    QTest::newRow("blank name") << u"nuovo@officina.example"_s << u"  "_s << u"password1"_s << u"bad_request"_s;
    // One short of the minimum of 8 characters.
    QTest::newRow("7 characters") << u"nuovo@officina.example"_s << u"Nuovo"_s << u"passwor"_s << u"weak_password"_s;
    // Length is counted in characters as the reader sees them: six letters plus a thumb with a
    // skin tone make 7. The emoji is two code points, so counting code points would give 8 and let
    // the password through.
    QTest::newRow("8 characters of which one emoji") << u"nuovo@officina.example"_s << u"Nuovo"_s
                                                     << u"passwo👍🏽"_s << u"weak_password"_s;
    QTest::newRow("e-mail of an account") << u"nuovo@officina.example"_s << u"Nuovo"_s << u"password1"_s
                                          << u"email_in_use"_s;
}

// Creates a valid invite for every row, so the refusal comes from what the new user sends or from
// the taken address.
void TestLocalServerAccounts::redeemRefusals()
{
    QFETCH(QString, email);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, code);

    LocalServerFixture f;
    const int staff = f.signIn(admin);
    const QString companyID = f.server->conversations().value(f.conversationID(companyE)).clientID.value();
    const Invite invite = f.exchange(staff, ClientFrame::createInvite(InviteRequest{u"i"_s, companyID, {}, u"Nuovo"_s,
                                                                                    email}))
                              .first()
                              .get<InviteCreated>()
                              .invite;
    // Adds the account after the invite exists, so the clash arises at redeeming. The upper-case
    // address shows that the comparison ignores case.
    if (code == u"email_in_use"_s)
        f.server->addClientUser(u"Gemello"_s, email.toUpper(), u"password1"_s, companyID);
    const int peer = f.connect();
    QCOMPARE(LocalServerFixture::errorCode(
                 f.exchange(peer, ClientFrame::redeem(RedeemRequest{invite.code, name, password, f.client()}))),
             code);
    // The invite must survive the refusal, so that the person can correct the input and try again.
    QVERIFY(!f.server->invites().value(invite.code).used);
}

// Signing up without an invite creates a company, a conversation, a user and a first message; this
// checks what the new user, the staff and an unrelated client each receive.
void TestLocalServerAccounts::signUpCreatesCompanyAndAnnouncesIt()
{
    LocalServerFixture f;
    const int staff = f.signIn(admin);
    const int client = f.signIn(paolo);
    const int peer = f.connect();
    // The company name is blank, so the person's trimmed name takes its place, as the conversation
    // title below shows.
    const QList<ServerFrame> mine = f.exchange(
        peer, ClientFrame::signup(SignUpRequest{u" Chiara Fontana "_s, u" Chiara@Fontana.example "_s, u"   "_s,
                                                u"password"_s, u"  Vorrei un preventivo.  "_s, QString(), f.client()}));
    QCOMPARE(LocalServerFixture::kinds(mine), QStringList{u"welcome"_s});
    const Welcome welcome = mine.first().get<Welcome>();
    QCOMPARE(welcome.me.email, u"Chiara@Fontana.example"_s);
    QCOMPARE(welcome.conversations.size(), 1);
    const Conversation conversation = welcome.conversations.first();
    QCOMPARE(conversation.title, u"Chiara Fontana"_s);
    // The text of the sign-up becomes message 1, and its sender's read and delivered marks stand
    // at 1, so her own message is not unread for her.
    QCOMPARE(conversation.lastSeq, 1);
    QCOMPARE(conversation.reads.value(welcome.me.id), 1);
    QCOMPARE(conversation.delivered.value(welcome.me.id), 1);
    QCOMPARE(conversation.lastMessage->text, u"Vorrei un preventivo."_s);

    const QList<ServerFrame> staffSaw = f.drain(staff);
    // The order matters to a client applying the frames one by one: the company comes before its
    // conversation, and the user before the message she wrote.
    QCOMPARE(LocalServerFixture::kinds(staffSaw),
             (QStringList{u"client"_s, u"conversation"_s, u"user"_s, u"message"_s, u"read"_s, u"presence"_s}));
    const ClientCompany company = staffSaw.first().get<ClientEvent>().client;
    // The date is taken from the fixture's clock through the same formatter, so the text does not
    // depend on the day of the run.
    QCOMPARE(company.notes, u"Richiesta senza invito del "_s + formatLongDate(f.clock) + u": email non verificata."_s);
    QCOMPARE(company.createdAt, f.clock);
    // The conversation is announced while still empty, with lastSeq 0; the message frame that
    // follows brings it to 1.
    QCOMPARE(staffSaw.at(1).get<ConversationEvent>().conversation.lastSeq, 0);
    QCOMPARE(staffSaw.at(4).get<ReadEvent>(), (ReadEvent{conversation.id, welcome.me.id, 1}));
    // Another company's client hears nothing of it.
    QVERIFY(f.drain(client).isEmpty());

    // Only the capitals of the address differ, so the account made above must be found again.
    const QList<ServerFrame> again = f.exchange(
        f.connect(), ClientFrame::signup(SignUpRequest{u"Altra"_s, u"CHIARA@fontana.example"_s, {}, u"password"_s,
                                                       u"Ciao"_s, QString(), f.client()}));
    QCOMPARE(LocalServerFixture::errorCode(again), u"email_in_use"_s);
}

// Most rows break one field of a valid request; the last one sits exactly on the limits and must
// be accepted.
void TestLocalServerAccounts::signUpRefusals_data()
{
    QTest::addColumn<SignUpRequest>("request");
    QTest::addColumn<QString>("code");

    const SignUpRequest good{u"Chiara"_s, u"chiara@fontana.example"_s, u"Fontana"_s, u"password"_s, u"Ciao"_s,
                             QString(), LocalServerFixture::client()};
    // Changes a copy, so one row's change does not carry over to the next. Holding good by
    // reference is fine because the lambda is used only inside this function.
    auto with = [&good](auto change) {
        SignUpRequest request = good;
        change(request);
        return request;
    };
    QTest::newRow("website, even a blank") << with([](SignUpRequest &r) {
        r.website = u" "_s;
        r.name.clear();
    }) << u"bad_request"_s;
    QTest::newRow("blank name") << with([](SignUpRequest &r) { r.name = u"  "_s; }) << u"bad_request"_s;
    // One above the limit of 80, which the last row shows to be allowed.
    QTest::newRow("name of 81") << with([](SignUpRequest &r) { r.name = QString(81, u'n'); }) << u"bad_request"_s;
    QTest::newRow("company of 121") << with([](SignUpRequest &r) { r.companyName = QString(121, u'c'); })
                                    << u"bad_request"_s;
    // The domain has no dot, which is enough to refuse the address.
    QTest::newRow("invalid e-mail") << with([](SignUpRequest &r) { r.email = u"chiara@fontana"_s; })
                                    << u"bad_request"_s;
    QTest::newRow("short password") << with([](SignUpRequest &r) { r.password = u"1234567"_s; })
                                    << u"weak_password"_s;
    // Blanks and line breaks count as no text, because the message is trimmed first.
    QTest::newRow("blank text") << with([](SignUpRequest &r) { r.text = u" \n "_s; }) << u"bad_request"_s;
    // Too much text has its own code, unlike a name or company name that is too long.
    QTest::newRow("text of 4001") << with([](SignUpRequest &r) { r.text = QString(4001, u't'); })
                                  << u"message_too_long"_s;
    // The address belongs to a seeded staff account and differs from it only in a capital, so
    // clients and staff share one set of addresses.
    QTest::newRow("staff e-mail") << with([](SignUpRequest &r) { r.email = u"Giulia@orvel.example"_s; })
                                  << u"email_in_use"_s;
    // The text is 4002 characters as sent but 4000 once trimmed, so the limit applies after
    // trimming. The empty code marks the row as a success.
    QTest::newRow("limits pass") << with([](SignUpRequest &r) {
        r.name = QString(80, u'n');
        r.companyName = QString(120, u'c');
        r.text = u" "_s + QString(4000, u't') + u" "_s;
    }) << QString();
}

void TestLocalServerAccounts::signUpRefusals()
{
    QFETCH(SignUpRequest, request);
    QFETCH(QString, code);

    LocalServerFixture f;
    // Taken before the request, so the check at the end does not depend on how many companies the
    // demo data has.
    const qsizetype companies = f.server->clients().size();
    const int peer = f.connect();
    const QList<ServerFrame> frames = f.exchange(peer, ClientFrame::signup(request));
    // An accepted sign-up adds a company and an account, so the counts further down apply to
    // refusals alone.
    if (code.isEmpty()) {
        QCOMPARE(LocalServerFixture::kinds(frames), QStringList{u"welcome"_s});
        return;
    }
    QCOMPARE(LocalServerFixture::errorCode(frames), code);
    QCOMPARE(f.server->clients().size(), companies);
    // The number of seeded accounts, the same 6 that the staff welcome lists. A refusal must leave
    // neither a company nor an account half made.
    QCOMPARE(f.server->accounts().size(), 6);
}

// Checks the building blocks below the frames: password hashes, tokens and the lookup of an
// account by address.
void TestLocalServerAccounts::credentials()
{
    // One fixed salt for both hashes, so a difference between them can come only from the
    // password.
    const QByteArray salt(16, 'a');
    QCOMPARE(LocalServer::hashPassword(u"segreto"_s, salt).size(), 32);
    // The blank at the end must change the hash, which is why a password is not trimmed anywhere
    // on its way.
    QVERIFY(LocalServer::hashPassword(u"segreto"_s, salt) != LocalServer::hashPassword(u"segreto "_s, salt));
    const QString token = LocalServer::makeToken();
    QCOMPARE(token.size(), 43);
    // The token avoids the characters of plain Base64 that would need escaping in a URL, and has
    // no padding.
    QVERIFY(!token.contains(u'+') && !token.contains(u'/') && !token.contains(u'='));

    LocalServerFixture f(false);
    const User a = f.server->addStaff(u"A"_s, u"Mixed@Case.example"_s, u"pw"_s, false);
    const User b = f.server->addStaff(u"B"_s, u" spaced@case.example"_s, u"pw"_s, false);
    // The address being looked up is trimmed and compared without regard to case, while the
    // account keeps it as it was entered.
    QCOMPARE(f.server->account(u" mixed@CASE.example\n"_s)->user, a);
    // addStaff keeps the leading blank in the stored address, so the lookup without it finds
    // nothing; callers have to trim before adding.
    QVERIFY(!f.server->account(u"spaced@case.example"_s));
    // Both accounts have the same password, but each gets its own salt, so the hashes differ and
    // equal passwords do not show.
    QVERIFY(f.server->accounts().value(a.id).salt != f.server->accounts().value(b.id).salt);
    QVERIFY(f.server->accounts().value(a.id).passwordHash != f.server->accounts().value(b.id).passwordHash);
}

// Runs with a QCoreApplication, so no display is needed. The include after it is required because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestLocalServerAccounts)
#include "tst_localserveraccounts.moc"
