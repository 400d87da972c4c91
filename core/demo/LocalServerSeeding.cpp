/*
 * Fills the demo server with accounts, companies, groups, messages, reactions and receipts. seeded
 * creates the server and hands it to DemoData. Companies must be added before anything addressed
 * by client id, because addCompany creates the direct conversation and the index that
 * directConversationID reads. The message helpers all end in storeSeeded and the receipt helpers
 * in advanceReceipt, so seeded messages take the same path as automatic replies.
 */
#include "demo/DemoData.h"
#include "demo/LocalServer.h"
#include "support/Identifier.h"

#include <algorithm>

User LocalServer::addStaff(const QString &name, const QString &email, const QString &password, bool isAdmin)
{
    const User user{makeID(), name, email, Role::Staff, std::nullopt, isAdmin, std::nullopt};
    storeAccount(user, password);
    return user;
}

// Client users are bound to one company and are never admins.
User LocalServer::addClientUser(const QString &name, const QString &email, const QString &password,
                                const QString &clientID)
{
    const User user{makeID(), name, email, Role::Client, clientID, false, std::nullopt};
    storeAccount(user, password);
    return user;
}

// Creates the company and its direct conversation together. Both maps must be filled:
// m_directByClient leads to the id, m_conversations to the conversation. Without createdAt the
// server's current time is used.
ClientCompany LocalServer::addCompany(const QString &name, const std::optional<QString> &notes,
                                      const std::optional<QDateTime> &createdAt)
{
    const ClientCompany company{makeID(), name, notes, createdAt.value_or(now())};
    m_clients.insert(company.id, company);
    Conversation direct;
    direct.id = makeID();
    direct.kind = ConversationKind::Direct;
    direct.clientID = company.id;
    direct.title = name;
    m_conversations.insert(direct.id, direct);
    m_directByClient.insert(company.id, direct.id);
    return company;
}

// The member list is kept as passed. The id also goes into m_groupIDs, which keeps creation order.
Conversation LocalServer::addGroup(const QString &title, const QList<QString> &memberIDs)
{
    Conversation group;
    group.id = makeID();
    group.kind = ConversationKind::Group;
    group.title = title;
    group.memberIDs = memberIDs;
    m_conversations.insert(group.id, group);
    m_groupIDs.append(group.id);
    return group;
}

std::optional<ChatMessage> LocalServer::storeSeeded(const QString &conversationID, const QString &text,
                                                    const QString &authorID, const QDateTime &sentAt,
                                                    std::optional<qint64> replyToSeq)
{
    if (!m_conversations.contains(conversationID))
        return std::nullopt;
    const QString clientID = makeID();
    const ChatMessage stored = appendMessage(ChatMessage{makeID(), clientID, conversationID, 0, authorID, text, sentAt,
                                                         replyToSeq, std::nullopt, std::nullopt, std::nullopt, {}, 0});
    // The author has read their own message; without this it would stay above their read mark.
    advanceReceipt(conversationID, authorID, stored.seq, true);
    return stored;
}

std::optional<ChatMessage> LocalServer::seedMessage(const QString &text, const QString &authorID,
                                                    const QString &clientID, const QDateTime &sentAt)
{
    return storeSeeded(directConversationID(clientID).value_or(QString()), text, authorID, sentAt, std::nullopt);
}

std::optional<ChatMessage> LocalServer::seedGroupMessage(const QString &text, const QString &authorID,
                                                         const QString &conversationID, const QDateTime &sentAt)
{
    return storeSeeded(conversationID, text, authorID, sentAt, std::nullopt);
}

// Only the number of the quoted message is given; storeSeeded hands the quote itself to
// appendMessage unset.
std::optional<ChatMessage> LocalServer::seedReply(const QString &text, const QString &authorID,
                                                  const QString &clientID, qint64 replyToSeq, const QDateTime &sentAt)
{
    return storeSeeded(directConversationID(clientID).value_or(QString()), text, authorID, sentAt, replyToSeq);
}

// Reactions are grouped by emoji: a second user with the same emoji joins the existing entry. An
// unknown company or message is ignored.
void LocalServer::addReaction(const QString &emoji, const QString &userID, const QString &clientID, qint64 seq)
{
    const std::optional<QString> conversationID = directConversationID(clientID);
    if (!conversationID)
        return;
    const qsizetype index = indexOf(*conversationID, seq);
    if (index < 0)
        return;
    QList<Reaction> &reactions = m_messages[*conversationID][index].reactions;
    const auto same = std::find_if(reactions.begin(), reactions.end(),
                                   [&emoji](const Reaction &reaction) { return reaction.emoji == emoji; });
    if (same != reactions.end())
        same->userIDs.append(userID);
    else
        reactions.append(Reaction{emoji, {userID}});
}

// Passes true, so the user counts as having both read and received up to seq, within lastSeq.
void LocalServer::seedReceipt(const QString &userID, const QString &clientID, qint64 seq)
{
    if (const std::optional<QString> conversationID = directConversationID(clientID))
        advanceReceipt(*conversationID, userID, seq, true);
}

// Takes a conversation id, so it also works for groups.
std::optional<qint64> LocalServer::seedRead(const QString &userID, const QString &conversationID, qint64 seq)
{
    return advanceReceipt(conversationID, userID, seq, true);
}

// Replaces the whole set rather than adding to it.
void LocalServer::setSimulatedOnline(const QSet<QString> &userIDs)
{
    m_simulatedOnline = userIDs;
}

// Gives a copy; later changes on the server do not show in it.
std::optional<Conversation> LocalServer::directConversation(const QString &clientID) const
{
    const std::optional<QString> id = directConversationID(clientID);
    if (!id)
        return std::nullopt;
    return m_conversations.value(*id);
}

std::optional<QString> LocalServer::directConversationID(const QString &clientID) const
{
    const auto found = m_directByClient.constFind(clientID);
    if (found == m_directByClient.cend())
        return std::nullopt;
    return *found;
}

std::shared_ptr<LocalServer> LocalServer::seeded(Options options)
{
    // Shared ownership is required: scheduleAutoReply calls shared_from_this, which throws on a
    // server not held by a shared_ptr.
    auto server = std::make_shared<LocalServer>(std::move(options));
    DemoData::seed(*server, server->now());
    return server;
}
