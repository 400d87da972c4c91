/*
 * Plays the server side of a chat in memory: client frames come in through the responder it sets
 * on a transport, and its answers go back as server frames on the same connection. A sign-in or
 * resume is answered with the whole stored organization, and history and change requests with
 * empty pages. Notes, group and invitation requests are recorded first, then refused, held or
 * answered at once. Answering a notes or group request also changes the stored organization, so a
 * later welcome shows the change. Held requests take the same path when the test answers them.
 */
#include "WorkspacePeer.h"

using namespace Qt::Literals::StringLiterals;

WorkspacePeer::WorkspacePeer(ChatState organization)
    : organization(std::move(organization))
{
}

void WorkspacePeer::serve(FakeTransport &transport)
{
    // The lambda keeps a bare pointer to this peer, so the peer must outlive any frame the
    // transport may still pass on.
    transport.responder = [this](FakeConnection &connection, const ClientFrame &frame) {
        respond(connection, frame);
    };
}

QStringList WorkspacePeer::sentNotes() const
{
    QStringList notes;
    for (const ClientFrame &frame : requests) {
        if (frame.kind == ClientFrame::Kind::UpdateClient)
            notes.append(frame.get<UpdateClientRequest>().notes.value_or(u"<none>"_s));
    }
    return notes;
}

void WorkspacePeer::respond(FakeConnection &connection, const ClientFrame &frame)
{
    switch (frame.kind) {
    case ClientFrame::Kind::Login:
    case ClientFrame::Kind::Resume: {
        Welcome welcome;
        welcome.token = u"token"_s;
        // The organization must have its `me` set before anyone signs in: it is dereferenced here
        // without a check, and again when a group is made or changed.
        welcome.me = *organization.me;
        welcome.organization = organization.organization;
        welcome.users = organization.users.values();
        welcome.clients = organization.clients.values();
        welcome.conversations = organization.conversations.values();
        welcome.online = QList<QString>(organization.online.cbegin(), organization.online.cend());
        connection.deliver(ServerFrame::welcome(welcome));
        return;
    }
    case ClientFrame::Kind::History: {
        const auto &request = frame.get<HistoryRequest>();
        // The page holds no messages and is marked false, so a client sees just the messages the
        // welcome or the test gave it.
        connection.deliver(ServerFrame::history({request.id, request.conversationID, {}, false}));
        return;
    }
    case ClientFrame::Kind::Changes: {
        const auto &request = frame.get<ChangesRequest>();
        // No changes are listed, and the revision is the stored conversation's own. An unknown id
        // yields that of a default-made conversation.
        connection.deliver(ServerFrame::changes(
            {request.id, request.conversationID, {}, false, organization.conversations.value(request.conversationID).revision}));
        return;
    }
    case ClientFrame::Kind::UpdateClient:
    case ClientFrame::Kind::CreateGroup:
    case ClientFrame::Kind::UpdateGroup:
    case ClientFrame::Kind::CreateInvite:
        // Recorded before the choice below, so `requests` also lists the refused and the held
        // ones. A kind in both `refusals` and `holds` is refused, since refusals are looked up
        // first.
        requests.append(frame);
        if (refusals.contains(frame.kind))
            refuse({&connection, frame}, refusals.value(frame.kind));
        else if (holds.contains(frame.kind))
            held.append({&connection, frame});
        else
            reply(connection, frame);
        return;
    // Other kinds get no answer and are not recorded.
    default:
        return;
    }
}

void WorkspacePeer::answer(const Request &request)
{
    // The connection object must still exist, as the request holds a bare pointer to it; a closed
    // one gets no answer and the organization stays as it was. The request is not taken out of
    // `held`.
    if (!request.connection->isClosed())
        reply(*request.connection, request.frame);
}

void WorkspacePeer::refuse(const Request &request, const QString &code)
{
    if (!request.connection->isClosed())
        request.connection->deliver(ServerFrame::error({request.frame.requestID(), code, std::nullopt, std::nullopt}));
}

void WorkspacePeer::reply(FakeConnection &connection, const ClientFrame &frame)
{
    // The kinds handled below must carry a request id, for it is dereferenced unchecked and ties
    // the answer to the request.
    const QString id = *frame.requestID();
    switch (frame.kind) {
    case ClientFrame::Kind::UpdateClient: {
        const auto &request = frame.get<UpdateClientRequest>();
        organization.setClientNotes(request.notes, request.clientID);
        connection.deliver(ServerFrame::ok({id, std::nullopt, std::nullopt}));
        return;
    }
    case ClientFrame::Kind::CreateGroup: {
        const auto &request = frame.get<CreateGroupRequest>();
        Conversation group;
        // The counter is raised before use, so the first group is "g-new-1" and the next
        // "g-new-2".
        group.id = u"g-new-"_s + QString::number(++m_groups);
        group.kind = ConversationKind::Group;
        group.title = request.name;
        // The one who makes the group comes first among its members, whether or not the request
        // names them.
        group.memberIDs = QList<QString>{organization.me->id} + request.memberIDs;
        organization.conversations.insert(group.id, group);
        connection.deliver(ServerFrame::ok({id, group.id, std::nullopt}));
        connection.deliver(ServerFrame::conversation({group}));
        return;
    }
    case ClientFrame::Kind::UpdateGroup: {
        const auto &request = frame.get<UpdateGroupRequest>();
        // The acknowledgement goes out before the conversation update, the same order as when a
        // group is made.
        connection.deliver(ServerFrame::ok({id, std::nullopt, std::nullopt}));
        changeGroup(connection, request.conversationID, request.name, request.add.value_or(QList<QString>()),
                    request.remove.value_or(QList<QString>()));
        return;
    }
    case ClientFrame::Kind::CreateInvite: {
        const auto &request = frame.get<InviteRequest>();
        Invite invite;
        invite.code = u"K7QM-3XRP"_s;
        invite.clientID = request.clientID.value_or(u"k-new"_s);
        invite.name = request.name;
        invite.email = request.email;
        invite.expiresAt = QDateTime(QDate(2024, 5, 8), QTime(10, 0), Qt::UTC);
        connection.deliver(ServerFrame::invite({id, invite}));
        return;
    }
    default:
        return;
    }
}

void WorkspacePeer::changeGroup(FakeConnection &connection, const QString &conversationID,
                                const std::optional<QString> &name, const QList<QString> &add,
                                const QList<QString> &remove)
{
    // A group that is not stored changes nothing and sends no update; the requester has already
    // had its acknowledgement.
    auto group = organization.conversations.find(conversationID);
    if (group == organization.conversations.end())
        return;
    if (name)
        group->title = *name;
    QList<QString> members = group->memberIDs.value_or(QList<QString>());
    for (const QString &added : add) {
        if (!members.contains(added))
            members.append(added);
    }
    // Removal comes after the additions, so an id in both lists ends up outside the group: members
    // a, b with c added and b, c removed leave just a.
    for (const QString &removed : remove)
        members.removeAll(removed);
    group->memberIDs = members;
    // Removing the signed-in user drops the whole conversation. The erase invalidates `group`, so
    // the frame is built from the id that was passed in.
    if (remove.contains(organization.me->id)) {
        organization.conversations.erase(group);
        connection.deliver(ServerFrame::conversationRemoved({conversationID}));
        return;
    }
    connection.deliver(ServerFrame::conversation({*group}));
}
