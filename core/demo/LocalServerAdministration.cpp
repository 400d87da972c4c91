/*
 * Carries out changes to profiles, invites, companies and groups, and tells the connections
 * concerned. Each handler checks its whole request before it alters stored data, so a refusal
 * leaves things as they were. The requester gets a direct reply under its request identifier,
 * while others learn of the change through broadcasts. Group changes finish in
 * conversationChanged, which sends the new state to the current members.
 */
#include "demo/LocalServer.h"
#include "support/CharacterCount.h"
#include "support/InviteCode.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Applies to the decoded bytes, not the base64 text: 409600 bytes arrive as 546136 characters.
constexpr qsizetype largestPhotoBytes = 409600;
constexpr qsizetype maximumGroupNameLength = 80;
constexpr qsizetype minimumGroupSize = 2;
constexpr qsizetype maximumGroupSize = 100;

bool isValidGroupName(const QString &trimmed)
{
    return !trimmed.isEmpty() && !exceedsCharacters(trimmed, maximumGroupNameLength);
}

} // namespace

void LocalServer::handleSetAvatar(const SetAvatarRequest &request, const User &user, int peerID)
{
    // Stays empty when the image is absent or an empty string, which removes the current picture.
    std::optional<QString> avatar;
    if (request.image && !request.image->isEmpty()) {
        // Strict: padded, and no character outside the alphabet (a non-Latin-1 one becomes "?").
        const auto decoded = QByteArray::fromBase64Encoding(request.image->toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        // The decoder accepts text whose padding was left out, so the length is tested as well:
        // "QQ" fails here while "QQ==" passes.
        const bool valid = decoded && request.image->size() % 4 == 0;
        const std::optional<QString> type = valid ? imageType(*decoded) : std::nullopt;
        if (!valid || decoded.decoded.size() > largestPhotoBytes || !type)
            return sendError(request.id, u"image_invalid"_s, peerID);
        avatar = u"data:"_s + *type + u";base64,"_s + *request.image;
    }
    User changed = user;
    changed.avatar = avatar;
    // Only the user part is replaced; the salt and the password hash of the account stay.
    m_accounts[user.id].user = changed;
    push(peerID, ServerFrame::ok(OKReply{request.id, std::nullopt, std::nullopt}));
    broadcastUser(changed);
}

// Decides by the leading signature bytes alone and doesn't look at the rest of the image. Anything
// but JPEG and PNG gives nothing, which the caller answers as image_invalid.
std::optional<QString> LocalServer::imageType(const QByteArray &data)
{
    static const QByteArray jpeg = QByteArray::fromHex("ffd8ff");
    static const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    if (data.startsWith(jpeg))
        return u"image/jpeg"_s;
    if (data.startsWith(png))
        return u"image/png"_s;
    return std::nullopt;
}

void LocalServer::handleCreateInvite(const InviteRequest &request, const User &user, int peerID)
{
    if (user.role == Role::Client)
        return sendError(request.id, u"forbidden"_s, peerID);
    const QString name = request.name.trimmed();
    const QString email = request.email.trimmed();
    const QString companyName = request.companyName.value_or(QString()).trimmed();
    if (name.isEmpty() || !email.contains(u'@'))
        return sendError(request.id, u"bad_request"_s, peerID);
    if (account(email))
        return sendError(request.id, u"email_in_use"_s, peerID);
    // A given clientID takes precedence: it must exist, and a company name sent along with it is
    // ignored. The name is required only when there is no clientID.
    if (request.clientID && !m_clients.contains(*request.clientID))
        return sendError(request.id, u"not_found"_s, peerID);
    if (!request.clientID && companyName.isEmpty())
        return sendError(request.id, u"bad_request"_s, peerID);

    QString clientID;
    if (request.clientID) {
        clientID = *request.clientID;
    } else {
        // The company is created right away, not when the invite is redeemed, so it remains even
        // if the code expires unused.
        const ClientCompany created = addCompany(companyName);
        clientID = created.id;
        send(ServerFrame::client(ClientEvent{created}), m_staffIDs);
        if (const std::optional<Conversation> direct = directConversation(clientID))
            send(ServerFrame::conversation(ConversationEvent{*direct}), m_staffIDs);
    }
    QString code;
    // Drawn again while the code is known, used and expired ones included, because the insert
    // below would overwrite the earlier invite.
    do {
        code = InviteCode::generate();
    } while (m_invites.contains(code));
    // With the default lifetime of seven days, an invite made on 1 March at 10:00 UTC is refused
    // by redeem from 8 March at 10:00 UTC.
    const Invite invite{code, clientID, name, email, now().addMSecs(m_options.inviteLifetime.count())};
    m_invites.insert(code, StoredInvite{invite, false});
    push(peerID, ServerFrame::invite(InviteCreated{request.id, invite}));
}

void LocalServer::handleUpdateClient(const UpdateClientRequest &request, const User &user, int peerID)
{
    if (user.role == Role::Client)
        return sendError(request.id, u"forbidden"_s, peerID);
    const auto company = m_clients.find(request.clientID);
    if (company == m_clients.end())
        return sendError(request.id, u"not_found"_s, peerID);
    // An absent name means "leave as is", whereas one that is blank after trimming is an error.
    // Notes have no such check: an empty text replaces the old ones.
    const std::optional<QString> name = request.name ? std::optional(request.name->trimmed()) : std::nullopt;
    if (name && name->isEmpty())
        return sendError(request.id, u"bad_request"_s, peerID);

    if (name)
        company->name = *name;
    if (request.notes)
        company->notes = *request.notes;
    const ClientCompany updated = *company;
    // The requester's own connection is left out, as it gets the ok below; its user's other
    // connections are still told.
    send(ServerFrame::client(ClientEvent{updated}), m_staffIDs, peerID);
    // The direct conversation bears the company's name, so a rename has to change both. The
    // company's own users get a copy without notes; a change of notes alone isn't sent to them.
    if (name) {
        if (const std::optional<QString> directID = directConversationID(updated.id)) {
            Conversation &direct = m_conversations[*directID];
            direct.title = updated.name;
            send(ServerFrame::conversation(ConversationEvent{direct}), recipients(direct.id));
            ClientCompany withoutNotes = updated;
            withoutNotes.notes.reset();
            send(ServerFrame::client(ClientEvent{withoutNotes}), m_usersByClient.value(updated.id));
        }
    }
    push(peerID, ServerFrame::ok(OKReply{request.id, std::nullopt, std::nullopt}));
}

void LocalServer::handleCreateGroup(const CreateGroupRequest &request, const User &user, int peerID)
{
    if (user.role == Role::Client)
        return sendError(request.id, u"forbidden"_s, peerID);
    const QString name = request.name.trimmed();
    if (!isValidGroupName(name))
        return sendError(request.id, u"bad_request"_s, peerID);
    // A single unknown member refuses the whole request; nobody is skipped silently.
    for (const QString &memberID : request.memberIDs) {
        if (!m_accounts.contains(memberID))
            return sendError(request.id, u"not_found"_s, peerID);
    }
    QList<QString> members;
    for (const QString &memberID : request.memberIDs) {
        if (!members.contains(memberID))
            members.append(memberID);
    }
    if (!members.contains(user.id))
        members.append(user.id);
    // Counted after duplicates are dropped and the creator is added, so a list naming only the
    // creator, even twice, makes one member and is refused.
    if (members.size() < minimumGroupSize || members.size() > maximumGroupSize)
        return sendError(request.id, u"bad_request"_s, peerID);

    const Conversation group = addGroup(name, members);
    // The reply with the new identifier is queued before the conversation itself, so the requester
    // can match the two.
    push(peerID, ServerFrame::ok(OKReply{request.id, group.id, std::nullopt}));
    conversationChanged(group.id);
}

void LocalServer::handleUpdateGroup(const UpdateGroupRequest &request, const User &user, int peerID)
{
    const auto found = m_conversations.constFind(request.conversationID);
    // A conversation that doesn't exist and one the user can't access get the same answer.
    if (found == m_conversations.cend() || !canAccess(user, *found))
        return sendError(request.id, u"forbidden"_s, peerID);
    if (!found->isGroup())
        return sendError(request.id, u"bad_request"_s, peerID);
    const QList<QString> add = request.add.value_or(QList<QString>());
    const QList<QString> remove = request.remove.value_or(QList<QString>());
    for (const QString &memberID : add) {
        if (!m_accounts.contains(memberID))
            return sendError(request.id, u"not_found"_s, peerID);
    }
    const std::optional<QString> name = request.name ? std::optional(request.name->trimmed()) : std::nullopt;
    if (name && !isValidGroupName(*name))
        return sendError(request.id, u"bad_request"_s, peerID);
    // The one thing a client may do here is leave: no name, nobody added, and exactly its own
    // identifier to remove. Listing itself twice already fails the comparison.
    const bool pureLeave = !request.name && add.isEmpty() && remove == QList<QString>{user.id};
    if (user.role == Role::Client && !pureLeave)
        return sendError(request.id, u"forbidden"_s, peerID);

    // Additions go before removals, so a member named in both ends up outside. With members A and
    // B, adding and removing C leaves A and B, and C is still told of the removal.
    QList<QString> members = found->memberIDs.value_or(QList<QString>());
    for (const QString &memberID : add) {
        if (!members.contains(memberID))
            members.append(memberID);
    }
    QList<QString> removed;
    for (const QString &memberID : remove) {
        if (members.contains(memberID) && !removed.contains(memberID))
            removed.append(memberID);
    }
    members.removeIf([&removed](const QString &memberID) { return removed.contains(memberID); });
    // Only the upper limit is applied on an update, so members leaving can take a group below the
    // two needed to create it.
    if (members.size() > maximumGroupSize)
        return sendError(request.id, u"bad_request"_s, peerID);

    // Writable access may detach the hash and invalidate iterators, so "found" must not be used
    // from here on.
    Conversation &group = m_conversations[request.conversationID];
    if (name)
        group.title = *name;
    group.memberIDs = members;
    push(peerID, ServerFrame::ok(OKReply{request.id, std::nullopt, std::nullopt}));
    // Those removed are no longer among the members that conversationChanged addresses, so they
    // need a frame of their own.
    if (!removed.isEmpty()) {
        send(ServerFrame::conversationRemoved(ConversationRemovedEvent{group.id}),
             QSet<QString>(removed.begin(), removed.end()));
    }
    conversationChanged(group.id);
}

void LocalServer::conversationChanged(const QString &conversationID)
{
    const auto conversation = m_conversations.constFind(conversationID);
    if (conversation == m_conversations.cend())
        return;
    // A conversation without a member list gives an empty set, and then nothing is sent.
    const QList<QString> memberList = conversation->memberIDs.value_or(QList<QString>());
    const QSet<QString> members(memberList.begin(), memberList.end());
    send(ServerFrame::conversation(ConversationEvent{*conversation}), members);
    // Goes through connections rather than users, so every signed-in device of a client gets the
    // records of all members. Emails other than its own are stripped for each viewer, which is why
    // one shared broadcast wouldn't do.
    for (auto &[number, peer] : m_peers) {
        if (!peer.userID || !members.contains(*peer.userID))
            continue;
        const auto viewer = m_accounts.constFind(*peer.userID);
        if (viewer == m_accounts.cend() || viewer->user.role != Role::Client)
            continue;
        for (const QString &memberID : members) {
            const auto member = m_accounts.constFind(memberID);
            if (member == m_accounts.cend())
                continue;
            User shown = member->user;
            if (shown.id != viewer->user.id)
                shown.email.reset();
            peer.frames->push(ServerFrame::user(UserEvent{shown}));
        }
    }
}
