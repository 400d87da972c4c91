/*
 * Makes an absent participant answer a message in the demo. scheduleAutoReply picks the replier
 * and the text at once, then chains three delayed steps: delivered, read with typing, and the
 * answer itself. Each step looks the conversation up again and does nothing if it is gone. The
 * first two steps go through advanceReceipt and announce a mark only when it moved.
 */
#include "demo/LocalServer.h"
#include "support/Identifier.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

const QList<QString> &LocalServer::staffReplies()
{
    static const QList<QString> lines{
        u"Ciao! Ci pensiamo noi, ti aggiorno a breve."_s,
        u"Certo, controllo subito e ti faccio sapere."_s,
        u"Ricevuto, lo mettiamo in lavorazione oggi."_s,
        u"Fatto! Dimmi se adesso va tutto bene."_s,
        u"Grazie a te, buona giornata!"_s,
    };
    return lines;
}

const QList<QString> &LocalServer::clientReplies()
{
    static const QList<QString> lines{
        u"Perfetto, grazie mille!"_s,
        u"Ricevuto, ci sentiamo più tardi."_s,
        u"Ottimo, procedete pure."_s,
        u"Mi mandate anche un riepilogo per email?"_s,
        u"Va benissimo, grazie per la velocità!"_s,
    };
    return lines;
}

// Does nothing when the conversation is unknown or when no other recipient with an account is
// offline.
void LocalServer::scheduleAutoReply(const ChatMessage &message, const User &author)
{
    const QString conversationID = message.conversationID;
    if (!m_conversations.contains(conversationID))
        return;
    QList<User> candidates;
    for (const QString &userID : recipients(conversationID)) {
        const auto account = m_accounts.constFind(userID);
        if (account != m_accounts.cend() && userID != author.id && !isConnected(userID))
            candidates.append(account->user);
    }
    if (candidates.isEmpty())
        return;
    // The other role comes before the author's own, then names decide. For a staff author, a
    // client Zoe wins over a colleague Anna.
    const auto first = std::min_element(candidates.cbegin(), candidates.cend(), [&author](const User &a, const User &b) {
        const bool aOther = a.role != author.role;
        const bool bOther = b.role != author.role;
        if (aOther != bOther)
            return aOther;
        return a.name < b.name;
    });
    const QString replierID = first->id;
    const QList<QString> &lines = first->role == Role::Client ? clientReplies() : staffReplies();
    // One counter serves both lists and all conversations, so lines rotate across them: with five
    // lines, count 7 gives index 2.
    const QString line = lines.at(m_replyCounter % lines.size());
    ++m_replyCounter;

    // Each step holds the server, so a reply still pending keeps it alive and ends
    // cleanly after the demonstration that started it.
    const std::shared_ptr<LocalServer> self = shared_from_this();
    const ReplyDelays delays = m_options.replyDelays;
    // Delays add up, as each timer is set only when the previous step has run. The captures are
    // copies because the candidate list is gone by then and the arguments may be too.
    schedule(delays.delivered, [self, replierID, conversationID, line, delays] {
        self->simulateDelivered(replierID, conversationID);
        self->schedule(delays.read, [self, replierID, conversationID, line, delays] {
            self->simulateReadAndTyping(replierID, conversationID);
            self->schedule(delays.answer, [self, replierID, conversationID, line] {
                self->postAutoReply(line, replierID, conversationID);
            });
        });
    });
}

void LocalServer::simulateDelivered(const QString &userID, const QString &conversationID)
{
    const auto conversation = m_conversations.constFind(conversationID);
    if (conversation == m_conversations.cend())
        return;
    // lastSeq is read when the step runs, so messages that arrived during the delay are covered
    // too.
    if (const std::optional<qint64> moved = advanceReceipt(conversationID, userID, conversation->lastSeq, false))
        send(ServerFrame::delivered(ReadEvent{conversationID, userID, *moved}), recipients(conversationID));
}

void LocalServer::simulateReadAndTyping(const QString &userID, const QString &conversationID)
{
    const auto conversation = m_conversations.constFind(conversationID);
    if (conversation == m_conversations.cend())
        return;
    const QSet<QString> targets = recipients(conversationID);
    if (const std::optional<qint64> moved = advanceReceipt(conversationID, userID, conversation->lastSeq, true))
        send(ServerFrame::read(ReadEvent{conversationID, userID, *moved}), targets);
    // Typing is shown even if the read mark had already reached the end.
    send(ServerFrame::typing(TypingEvent{conversationID, userID, true}), targets, std::nullopt, userID);
}

void LocalServer::postAutoReply(const QString &line, const QString &userID, const QString &conversationID)
{
    if (!m_conversations.contains(conversationID))
        return;
    const QSet<QString> targets = recipients(conversationID);
    // The seq passed in is 0; the steps below take the one in the returned copy.
    const ChatMessage reply = appendMessage(ChatMessage{makeID(), makeID(), conversationID, 0, userID, line, now(),
                                                        std::nullopt, std::nullopt, std::nullopt, std::nullopt, {},
                                                        0});
    // Must follow the append, since advanceReceipt cuts seq to the conversation's lastSeq.
    advanceReceipt(conversationID, userID, reply.seq, true);
    send(ServerFrame::message(MessageEvent{reply}), targets);
    // As for every sent message: the author has read up to it, which may cover messages
    // the replier had not read yet; without this their ticks would stay short of read.
    send(ServerFrame::read(ReadEvent{conversationID, userID, reply.seq}), targets);
}
