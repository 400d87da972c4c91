/*
 * Carries out what the user does to messages: sending, retrying, editing, deleting, reacting,
 * reading and typing. Sends and read marks change the local state first and queue a frame without
 * waiting, so they also work offline and applyWelcome catches up later. Edits, deletions and
 * reactions wait for the server in requestOK and change the state only from its reply.
 */
#include "session/ChatSession.h"

#include "support/ChatError.h"
#include "support/Identifier.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

void ChatSession::sendMessage(const QString &text, const QString &conversationID, std::optional<qint64> replyToSeq)
{
    const std::optional<PendingMessage> pending = m_state.makePending(text, conversationID, replyToSeq);
    if (!pending)
        return;
    // makePending works on the state directly and not through changeState, so the signal is sent
    // by hand; retry and markRead do the same.
    Q_EMIT stateChanged();
    enqueueSend(*pending);
    stopTyping(conversationID);
    scheduleSave();
}

// The result of enqueue is ignored on purpose: offline, the message waits for applyWelcome, which
// sends the unfailed outbox. The clientID stays the same on every attempt, and handleError uses it
// to find the entry.
void ChatSession::enqueueSend(const PendingMessage &pending)
{
    enqueue(ClientFrame::send({pending.clientID, pending.conversationID, pending.text, pending.replyToSeq}));
}

void ChatSession::retry(const QString &clientID)
{
    const std::optional<PendingMessage> entry = m_state.resetFailure(clientID);
    if (!entry)
        return;
    Q_EMIT stateChanged();
    enqueueSend(*entry);
    scheduleSave();
}

void ChatSession::discard(const QString &clientID)
{
    changeState([&](ChatState &state) { state.removePending(clientID); });
    scheduleSave();
}

QCoro::Task<> ChatSession::edit(QString conversationID, qint64 seq, QString text)
{
    // Trimming comes first, so a text of spaces is refused here without asking the server.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw ChatError::server(u"bad_request"_s);
    ClientFrame frame = ClientFrame::edit({makeID(), conversationID, seq, trimmed});
    co_await requestOK(std::move(frame));
}

QCoro::Task<> ChatSession::deleteMessage(QString conversationID, qint64 seq)
{
    ClientFrame frame = ClientFrame::deleteMessage({makeID(), conversationID, seq});
    co_await requestOK(std::move(frame));
}

// Reacting toggles: the user's current emoji again withdraws it.
QCoro::Task<> ChatSession::react(QString conversationID, qint64 seq, std::optional<QString> emoji)
{
    std::optional<QString> current;
    if (m_state.me) {
        if (const auto message = m_state.message(conversationID, seq)) {
            for (const Reaction &reaction : message->reactions) {
                if (reaction.userIDs.contains(m_state.me->id)) {
                    current = reaction.emoji;
                    break;
                }
            }
        }
    }
    // If the user's emoji is A, choosing A sends no emoji and so withdraws it, while choosing B
    // sends B. Without a known user or message there is no current emoji, and the choice is sent
    // as it is.
    const std::optional<QString> sent = current == emoji ? std::nullopt : emoji;
    ClientFrame frame = ClientFrame::react({makeID(), conversationID, seq, sent});
    co_await requestOK(std::move(frame));
}

QCoro::Task<> ChatSession::requestOK(ClientFrame frame)
{
    // The session may be destroyed while the reply is awaited, so its members are touched only
    // after checking self.
    QPointer<ChatSession> self(this);
    const ServerFrame reply = co_await request(std::move(frame));
    if (reply.kind != ServerFrame::Kind::Ok)
        throw ChatError::unexpectedReply();
    const OKReply &ok = reply.get<OKReply>();
    if (!self || !ok.message)
        co_return;
    changeState([&](ChatState &state) { state.applyMessageUpdate(*ok.message); });
    scheduleSave();
}

void ChatSession::markRead(const QString &conversationID)
{
    const std::optional<qint64> seq = m_state.markRead(conversationID);
    if (!seq)
        return;
    Q_EMIT stateChanged();
    enqueue(ClientFrame::read({conversationID, *seq}));
    scheduleSave();
}

void ChatSession::noteTyping(const QString &conversationID)
{
    const QDateTime now = m_clock->now();
    const auto sentAt = m_typingSentAt.constFind(conversationID);
    const bool due = sentAt == m_typingSentAt.constEnd()
        || sentAt->msecsTo(now) >= std::chrono::milliseconds(typingRepeatInterval).count();
    // The time is noted only when the frame was accepted; otherwise a call made offline would hold
    // back the first notice after reconnecting.
    if (due && enqueue(ClientFrame::typing({conversationID, true})))
        m_typingSentAt.insert(conversationID, now);

    QTimer *&timer = m_typingStopTimers[conversationID];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, conversationID] { stopTyping(conversationID); });
    }
    // Each call starts the wait anew, so the stop notice comes once the calls have ceased for the
    // whole delay.
    timer->start(scaled(typingStopDelay));
}

void ChatSession::stopTyping(const QString &conversationID)
{
    // The timer may be the one firing right now, so it goes later.
    if (QTimer *timer = m_typingStopTimers.take(conversationID)) {
        timer->stop();
        timer->deleteLater();
    }
    // The stop notice is sent only if a start was noted, so sendMessage can call this without the
    // user having typed.
    if (m_typingSentAt.remove(conversationID))
        enqueue(ClientFrame::typing({conversationID, false}));
}
