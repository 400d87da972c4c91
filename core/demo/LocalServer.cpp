/*
 * Keeps the connections of an in-process chat server and decides who may see and receive what. A
 * peer starts in connect() without a user. Its frames enter through receive(), which routes
 * sign-in and logout itself and passes the rest to handleAuthenticated() with the account's user.
 * Answers leave through the peers' queues, by push() to one peer or send() to a set of users.
 * m_peers and m_peersByUser must agree, and a user without connections has no key in the second,
 * since isConnected() looks only for the key.
 */
#include "demo/LocalServer.h"

#include "wire/WireProtocol.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

LocalServer::LocalServer(Options options)
    : m_options(std::move(options))
{
}

// The clock from the options, if set, replaces the system's. The result is in UTC whatever time
// zone that clock uses.
QDateTime LocalServer::now() const
{
    const QDateTime current = m_options.clock ? m_options.clock() : QDateTime::currentDateTimeUtc();
    // QDateTime keeps whole milliseconds, so this is the floor.
    return QDateTime::fromMSecsSinceEpoch(current.toMSecsSinceEpoch(), Qt::UTC);
}

// Precise timers: the pauses are what the demonstration shows, and a coarse timer would
// move them by up to 5 %.
void LocalServer::schedule(std::chrono::milliseconds delay, std::function<void()> action)
{
    if (m_options.scheduler)
        m_options.scheduler(delay, std::move(action));
    else
        QTimer::singleShot(delay, Qt::PreciseTimer, std::move(action));
}

std::pair<int, std::shared_ptr<LocalServer::Queue>> LocalServer::connect()
{
    // Numbers count upwards, so a delayed disconnect() meant for an old connection does not hit a
    // newer one.
    const int number = m_nextPeerID++;
    auto queue = std::make_shared<Queue>();
    m_peers.emplace(number, Peer{queue, std::nullopt, std::nullopt});
    return {number, queue};
}

// An unknown number is ignored. This matters after a logout, where the server drops the peer first
// and the connection's own close() asks for it again.
void LocalServer::disconnect(int peerID)
{
    const auto found = m_peers.find(peerID);
    if (found == m_peers.end())
        return;
    // A copy, because erasing the entry destroys the original while its queue and user are still
    // needed.
    const Peer peer = found->second;
    m_peers.erase(found);
    peer.frames->finish();
    if (!peer.userID)
        return;
    // Relies on every peer with a userID being listed here under that user.
    const auto bound = m_peersByUser.find(*peer.userID);
    bound->removeOne(peerID);
    if (bound->isEmpty())
        m_peersByUser.erase(bound);
    // A user with another connection stays online: with peers 4 and 7, losing 4 leaves 7 and
    // nothing is announced.
    if (m_simulatedOnline.contains(*peer.userID) || isConnected(*peer.userID))
        return;
    broadcastPresence(*peer.userID, false);
}

void LocalServer::dropAllConnections()
{
    // The numbers are collected first, because disconnect() erases from m_peers and would
    // invalidate a loop running over it.
    QList<int> numbers;
    for (const auto &[number, peer] : m_peers)
        numbers.append(number);
    for (int number : numbers)
        disconnect(number);
}

void LocalServer::revokeAllTokens()
{
    // Peers already signed in stay so: receive() goes by the peer's userID and does not look at
    // the tokens.
    m_tokens.clear();
}

// Empty both for an unknown peer and for one that has not signed in.
std::optional<QString> LocalServer::peerUserID(int peerID) const
{
    const auto found = m_peers.find(peerID);
    return found == m_peers.end() ? std::nullopt : found->second.userID;
}

bool LocalServer::isSignedIn(int peerID) const
{
    return peerUserID(peerID).has_value();
}

void LocalServer::push(int peerID, const ServerFrame &frame)
{
    const auto found = m_peers.find(peerID);
    if (found != m_peers.end())
        found->second.frames->push(frame);
}

void LocalServer::receive(const ClientFrame &frame, int peerID)
{
    const auto found = m_peers.find(peerID);
    if (found == m_peers.end())
        return;
    switch (frame.kind) {
    case ClientFrame::Kind::Login:
        login(frame.get<LoginRequest>(), peerID);
        return;
    case ClientFrame::Kind::Resume:
        resume(frame.get<ResumeRequest>(), peerID);
        return;
    case ClientFrame::Kind::Redeem:
        redeem(frame.get<RedeemRequest>(), peerID);
        return;
    case ClientFrame::Kind::Signup:
        signUp(frame.get<SignUpRequest>(), peerID);
        return;
    case ClientFrame::Kind::Logout:
        // The token goes first, because disconnect() erases the entry that found points to.
        if (found->second.token)
            m_tokens.remove(*found->second.token);
        disconnect(peerID);
        return;
    default:
        break;
    }
    // From here on a user is required. A peer whose user has no account is answered like one that
    // never signed in, and the request's id lets the client match the error to its request.
    const std::optional<QString> userID = found->second.userID;
    const auto account = userID ? m_accounts.constFind(*userID) : m_accounts.cend();
    if (account == m_accounts.cend()) {
        sendError(frame.requestID(), u"not_authenticated"_s, peerID);
        return;
    }
    // The user is passed as a reference into m_accounts, so a handler must not rely on it after
    // changing that container in a way that moves or removes the entry.
    handleAuthenticated(frame, account->user, peerID);
}

void LocalServer::handleAuthenticated(const ClientFrame &frame, const User &user, int peerID)
{
    using Kind = ClientFrame::Kind;
    // Without a default, a compiler that checks switches over enums can point out a kind added
    // without a route.
    switch (frame.kind) {
    case Kind::Send:
        handleSend(frame.get<SendRequest>(), user, peerID);
        break;
    case Kind::History:
        handleHistory(frame.get<HistoryRequest>(), user, peerID);
        break;
    case Kind::Edit:
        handleEdit(frame.get<EditRequest>(), user, peerID);
        break;
    case Kind::Delete:
        handleDelete(frame.get<DeleteRequest>(), user, peerID);
        break;
    case Kind::React:
        handleReact(frame.get<ReactRequest>(), user, peerID);
        break;
    case Kind::Changes:
        handleChanges(frame.get<ChangesRequest>(), user, peerID);
        break;
    case Kind::Delivered:
        handleReadMarker(frame.get<ReadRequest>(), user, peerID, false);
        break;
    case Kind::Read:
        handleReadMarker(frame.get<ReadRequest>(), user, peerID, true);
        break;
    case Kind::Typing:
        handleTyping(frame.get<TypingRequest>(), user);
        break;
    case Kind::Receipts:
        handleReceipts(frame.get<ReceiptsRequest>(), user, peerID);
        break;
    case Kind::SetAvatar:
        handleSetAvatar(frame.get<SetAvatarRequest>(), user, peerID);
        break;
    case Kind::CreateInvite:
        handleCreateInvite(frame.get<InviteRequest>(), user, peerID);
        break;
    case Kind::UpdateClient:
        handleUpdateClient(frame.get<UpdateClientRequest>(), user, peerID);
        break;
    case Kind::CreateGroup:
        handleCreateGroup(frame.get<CreateGroupRequest>(), user, peerID);
        break;
    case Kind::UpdateGroup:
        handleUpdateGroup(frame.get<UpdateGroupRequest>(), user, peerID);
        break;
    case Kind::Login:
    case Kind::Resume:
    case Kind::Redeem:
    case Kind::Signup:
    case Kind::Logout:
        break; // routed by receive()
    }
}

void LocalServer::handleReadMarker(const ReadRequest &request, const User &user, int peerID, bool isRead)
{
    // An unknown conversation and one the user may not enter are treated alike, without an error.
    const auto conversation = m_conversations.constFind(request.conversationID);
    if (conversation == m_conversations.cend() || !canAccess(user, *conversation))
        return;
    // An empty result means there is nothing to announce. Otherwise the event carries the returned
    // position, not the requested one.
    const std::optional<qint64> moved = advanceReceipt(request.conversationID, user.id, request.seq, isRead);
    if (!moved)
        return;
    const ReadEvent event{request.conversationID, user.id, *moved};
    // Leaves out only the connection that sent the marker, so the user's other connections learn
    // of it too.
    send(isRead ? ServerFrame::read(event) : ServerFrame::delivered(event), recipients(request.conversationID),
         peerID);
}

// Delivers to every connection of the given users and skips those without one. exceptPeer leaves
// out one connection, exceptUser all connections of a user. An empty optional equals no value, so
// it filters nothing.
void LocalServer::send(const ServerFrame &frame, const QSet<QString> &to, std::optional<int> exceptPeer,
                       const std::optional<QString> &exceptUser)
{
    for (const QString &userID : to) {
        if (userID == exceptUser)
            continue;
        const auto bound = m_peersByUser.constFind(userID);
        if (bound == m_peersByUser.cend())
            continue;
        for (int number : *bound) {
            // at() throws for a number missing from m_peers, so both containers have to be updated
            // together, as disconnect() does.
            if (number != exceptPeer)
                m_peers.at(number).frames->push(frame);
        }
    }
}

void LocalServer::sendError(const std::optional<QString> &replyTo, const QString &code, int peerID)
{
    push(peerID, ServerFrame::error(ServerError{replyTo, code, std::nullopt, std::nullopt}));
}

// The answer is the same with a and b swapped. Staff see everyone and are seen by everyone; two
// clients need a common company or a common group.
bool LocalServer::canSee(const User &a, const User &b) const
{
    if (a.role == Role::Staff || b.role == Role::Staff || a.id == b.id)
        return true;
    // Both must have a company: comparing the optionals directly would also match two users who
    // have none.
    if (a.clientID && b.clientID && *a.clientID == *b.clientID)
        return true;
    for (const QString &groupID : m_groupIDs) {
        // Binding to the member keeps the temporary returned by value() alive until the end of the
        // iteration.
        const std::optional<QList<QString>> &members = m_conversations.value(groupID).memberIDs;
        if (members && members->contains(a.id) && members->contains(b.id))
            return true;
    }
    return false;
}

bool LocalServer::canAccess(const User &user, const Conversation &conversation) const
{
    // Only membership counts in a group: staff who are not members are refused as well.
    if (conversation.isGroup())
        return conversation.memberIDs && conversation.memberIDs->contains(user.id);
    // Compares optionals, so a user without a company matches a conversation without one.
    // recipients() mirrors this with m_usersWithoutClient.
    return user.role == Role::Staff || user.clientID == conversation.clientID;
}

// Has to name the same users that canAccess() admits, or someone would get events of a
// conversation they cannot open. An unknown conversation gives an empty set, and send() then does
// nothing.
QSet<QString> LocalServer::recipients(const QString &conversationID) const
{
    const auto conversation = m_conversations.constFind(conversationID);
    if (conversation == m_conversations.cend())
        return {};
    if (conversation->isGroup()) {
        const QList<QString> members = conversation->memberIDs.value_or(QList<QString>());
        return QSet<QString>(members.begin(), members.end());
    }
    QSet<QString> result = m_staffIDs;
    result.unite(conversation->clientID ? m_usersByClient.value(*conversation->clientID) : m_usersWithoutClient);
    return result;
}

// Includes the user too, since canSee() accepts equal ids, so a presence change also reaches the
// user's own connections.
QSet<QString> LocalServer::visibleUserIDs(const User &user) const
{
    QSet<QString> result;
    for (const Account &account : m_accounts) {
        if (canSee(account.user, user))
            result.insert(account.user.id);
    }
    return result;
}

QList<User> LocalServer::allUsers() const
{
    QList<User> users;
    users.reserve(m_accounts.size());
    for (const Account &account : m_accounts)
        users.append(account.user);
    return users;
}

bool LocalServer::isConnected(const QString &userID) const
{
    return m_peersByUser.contains(userID);
}

void LocalServer::broadcastPresence(const QString &userID, bool online, std::optional<int> exceptPeer)
{
    const auto account = m_accounts.constFind(userID);
    if (account == m_accounts.cend())
        return;
    send(ServerFrame::presence(PresenceEvent{userID, online}), visibleUserIDs(account->user), exceptPeer);
}

// Goes over the peers instead of calling send(), because the content depends on the viewer: staff
// and the user get the email address, others a copy without it. When Paolo's record changes, Sara,
// who shares only a group with him, gets no address.
void LocalServer::broadcastUser(const User &user)
{
    const QSet<QString> targets = visibleUserIDs(user);
    User withoutEmail = user;
    withoutEmail.email.reset();
    for (auto &[number, peer] : m_peers) {
        if (!peer.userID || !targets.contains(*peer.userID))
            continue;
        const auto viewer = m_accounts.constFind(*peer.userID);
        if (viewer == m_accounts.cend())
            continue;
        const bool full = viewer->user.role == Role::Staff || viewer->user.id == user.id;
        peer.frames->push(ServerFrame::user(UserEvent{full ? user : withoutEmail}));
    }
}
