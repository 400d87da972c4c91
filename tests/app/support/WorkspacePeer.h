#pragma once

// A chat server for the workspace's tests, behind a FakeTransport: it welcomes every
// connection with an organisation, answers the requests of notes, groups and
// invitations as the server would (a group's change comes back as a conversation
// update), and lets a test hold a kind of request to answer it later, in any order,
// or refuse it.

#include "FakeTransport.h"
#include "state/ChatState.h"

#include <QHash>
#include <QList>
#include <QSet>

class WorkspacePeer
{
public:
    struct Request {
        FakeConnection *connection = nullptr;
        ClientFrame frame;
    };

    explicit WorkspacePeer(ChatState organization);

    // Every connection the transport opens from now on is served by this peer.
    void serve(FakeTransport &transport);

    // Requests of these kinds wait in `held` until the test answers or refuses them.
    QSet<ClientFrame::Kind> holds;
    // Requests of these kinds are refused with the code.
    QHash<ClientFrame::Kind, QString> refusals;
    // The notes, group and invitation requests received, in order.
    QList<ClientFrame> requests;
    QList<Request> held;
    // The organisation as the server keeps it.
    ChatState organization;

    // Answers a held request as the server would, or refuses it.
    void answer(const Request &request);
    void refuse(const Request &request, const QString &code);
    // The notes of the updateClient requests received, in order.
    QStringList sentNotes() const;

private:
    void respond(FakeConnection &connection, const ClientFrame &frame);
    void reply(FakeConnection &connection, const ClientFrame &frame);
    void changeGroup(FakeConnection &connection, const QString &conversationID, const std::optional<QString> &name,
                     const QList<QString> &add, const QList<QString> &remove);

    int m_groups = 0;
};
