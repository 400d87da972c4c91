/*
 * Carries out what a message row asks for. Reactions and deletions go through start into run, a
 * coroutine that awaits the session and gives a failure back to the row; retry and discard call
 * the session directly, and copying needs no session at all. The row's properties can change while
 * a request is under way, so the conversation and sequence number are copied at the start and
 * compared again at the end.
 */
#include "controllers/MessageActions.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"
#include "support/ChatError.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

MessageActions::MessageActions(QObject *parent)
    : QObject(parent)
{
}

QStringList MessageActions::quickReactions()
{
    // The heart is written as code points because U+2764 alone may be drawn as a text symbol;
    // U+FE0F asks for the emoji form.
    return {u"👍"_s, u"\u2764\uFE0F"_s, u"😂"_s, u"😮"_s, u"🙏"_s, u"✅"_s};
}

QStringList MessageActions::menuItems(qint64 seq, bool isDeleted, bool canChange, bool isMine, bool isFailed)
{
    QStringList items;
    // A sequence number below 1 counts as not stored. A failed message with seq 0 that cannot be
    // changed gets copy, separator, retry, discard; one's own stored message that can be changed
    // gets react, reply, copy, edit, info, separator, delete.
    const bool stored = seq >= 1 && !isDeleted;
    if (stored)
        items << u"react"_s << u"reply"_s;
    if (!isDeleted)
        items << u"copy"_s;
    if (canChange)
        items << u"edit"_s;
    if (stored && isMine)
        items << u"info"_s;
    if (canChange)
        items << u"-"_s << u"delete"_s;
    if (isFailed)
        items << u"-"_s << u"retry"_s << u"discard"_s;
    return items;
}

void MessageActions::setModel(AppModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void MessageActions::toggleReaction(const QString &emoji)
{
    if (!m_model)
        return;
    const QString conversationID = m_conversationID;
    const qint64 seq = m_seq;
    // Captures copies rather than this, so the request keeps its target even if the row is reused
    // or destroyed.
    start([conversationID, seq, emoji](ChatSession *session) { return session->react(conversationID, seq, emoji); });
}

void MessageActions::deleteForEveryone()
{
    if (!m_model)
        return;
    const QString conversationID = m_conversationID;
    const qint64 seq = m_seq;
    start([conversationID, seq](ChatSession *session) { return session->deleteMessage(conversationID, seq); });
}

// Callers must have checked m_model, which is dereferenced here; a null session is left to run.
void MessageActions::start(Operation operation)
{
    run(this, m_model->session(), m_conversationID, m_seq, std::move(operation));
}

// Static, with its state passed by value, so nothing after the suspension depends on the row still
// being alive.
QCoro::Task<> MessageActions::run(QPointer<MessageActions> self, QPointer<ChatSession> session,
                                  QString conversationID, qint64 seq, Operation operation)
{
    if (!session)
        co_return;
    QString failure;
    try {
        co_await operation(session.data());
    } catch (const ChatError &error) {
        failure = error.errorDescription();
    }
    // The row may be gone (screen closed), or show another message now that the list
    // has reused it: then nobody hears of it.
    if (self && self->m_conversationID == conversationID && self->m_seq == seq && !failure.isEmpty())
        self->setFailure(failure);
}

// Goes by client ID, not by the sequence number that reactions and deletions use, and leaves the
// failure text alone.
void MessageActions::retry()
{
    if (m_model && m_model->session())
        m_model->session()->retry(m_clientID);
}

void MessageActions::discard()
{
    if (m_model && m_model->session())
        m_model->session()->discard(m_clientID);
}

void MessageActions::copy(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
}

// Needed between two identical failures: setFailure signals only a change, so the second would
// otherwise go unannounced.
void MessageActions::clearFailure()
{
    setFailure({});
}

void MessageActions::setFailure(const QString &failure)
{
    if (m_failure == failure)
        return;
    m_failure = failure;
    Q_EMIT failureChanged();
}
