/*
 * Tracks how far each user has received and read a conversation, and reports who got a given
 * message and when. advanceReceipt moves the marks and logs each move; handleReceipts goes through
 * that log, since the marks hold only the latest position and no times. Typing events are
 * forwarded without being stored.
 */
#include "demo/LocalServer.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Marks move only forward and stop at lastSeq. With lastSeq 5 and a read mark of 3, a read at 9
// becomes 5 and is returned; repeating it returns nullopt, so callers know nothing changed.
std::optional<qint64> LocalServer::advanceReceipt(const QString &conversationID, const QString &userID, qint64 seq,
                                                  bool isRead)
{
    const auto conversation = m_conversations.find(conversationID);
    if (conversation == m_conversations.end())
        return std::nullopt;
    const qint64 reached = std::min(seq, conversation->lastSeq);
    std::optional<qint64> result;
    if (isRead && conversation->reads.value(userID) < reached) {
        conversation->reads.insert(userID, reached);
        m_receiptLog.append(ReceiptStep{conversationID, userID, true, reached, now()});
        result = reached;
    }
    // Runs for reads too, so a read also raises a delivered mark that lags behind.
    if (conversation->delivered.value(userID) < reached) {
        conversation->delivered.insert(userID, reached);
        m_receiptLog.append(ReceiptStep{conversationID, userID, false, reached, now()});
        if (!isRead)
            result = reached;
    }
    return result;
}

void LocalServer::handleTyping(const TypingRequest &request, const User &user)
{
    const auto conversation = m_conversations.constFind(request.conversationID);
    if (conversation == m_conversations.cend() || !canAccess(user, *conversation))
        return;
    send(ServerFrame::typing(TypingEvent{request.conversationID, user.id, request.isTyping}),
         recipients(request.conversationID), std::nullopt, user.id);
}

void LocalServer::handleReceipts(const ReceiptsRequest &request, const User &user, int peerID)
{
    const auto conversation = m_conversations.constFind(request.conversationID);
    if (conversation == m_conversations.cend() || !canAccess(user, *conversation))
        return sendError(request.id, u"forbidden"_s, peerID);
    const std::optional<ChatMessage> stored = message(request.seq, request.conversationID);
    if (!stored)
        return sendError(request.id, u"not_found"_s, peerID);

    QList<ReceiptStep> steps;
    for (const ReceiptStep &step : m_receiptLog) {
        // Marks are cumulative: a step to 7 also covers message 5.
        if (step.conversationID == request.conversationID && step.seq >= stored->seq)
            steps.append(step);
    }
    QList<QString> users = recipients(request.conversationID).values();
    users.removeAll(stored->authorID);
    // Set iteration order is not stable, so sorting keeps the reply's order repeatable.
    std::sort(users.begin(), users.end());
    QList<ReceiptEntry> entries;
    entries.reserve(users.size());
    for (const QString &userID : users)
        entries.append(receiptEntries(userID, steps));
    push(peerID, ServerFrame::receipts(ReceiptsReply{request.id, request.conversationID, stored->seq, entries}));
}

// The earliest step of each kind is when the message was first covered. A user without steps still
// gets an entry, with both times empty.
ReceiptEntry LocalServer::receiptEntries(const QString &userID, const QList<ReceiptStep> &steps)
{
    std::optional<QDateTime> readAt;
    std::optional<QDateTime> deliveredAt;
    for (const ReceiptStep &step : steps) {
        if (step.userID != userID)
            continue;
        std::optional<QDateTime> &earliest = step.isRead ? readAt : deliveredAt;
        if (!earliest || step.at < *earliest)
            earliest = step.at;
    }
    // A read counts as a delivery.
    if (readAt && (!deliveredAt || *readAt < *deliveredAt))
        deliveredAt = readAt;
    return ReceiptEntry{userID, deliveredAt, readAt};
}
