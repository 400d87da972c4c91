/*
 * Passes on the changes of whichever session the model currently has. setModel and the model's
 * sessionChanged both lead to follow, which moves the connections to the new session and then
 * reports once, even when there is none. The callback is called unchecked, so it must not be
 * empty.
 */
#include "controllers/SessionFollower.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"

SessionFollower::SessionFollower(std::function<void()> onChange, QObject *parent)
    : QObject(parent)
    , m_onChange(std::move(onChange))
{
}

AppModel *SessionFollower::model() const
{
    return m_model;
}

ChatSession *SessionFollower::session() const
{
    return m_session;
}

bool SessionFollower::setModel(AppModel *model)
{
    if (m_model == model)
        return false;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &AppModel::sessionChanged, this, &SessionFollower::follow);
    follow();
    return true;
}

const ChatState &SessionFollower::state() const
{
    // Static, because the caller gets a reference that must outlive this call.
    static const ChatState empty;
    return m_session ? m_session->state() : empty;
}

void SessionFollower::follow()
{
    // This drops the lambda connection as well, since it was made with this as its context.
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = m_model ? m_model->session() : nullptr;
    if (m_session) {
        connect(m_session, &ChatSession::stateChanged, this, [this] { m_onChange(); });
        connect(m_session, &ChatSession::statusChanged, this, &SessionFollower::statusChanged);
    }
    m_onChange();
    Q_EMIT statusChanged();
}
