/*
 * Moves one set of signal connections along as the model, or the session it holds, changes.
 * setModel and the model's sessionChanged both end in follow, which reconnects only when the
 * session pointer differs.
 */
#include "controllers/CurrentSession.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"

CurrentSession::CurrentSession(QObject *parent)
    : QObject(parent)
{
}

bool CurrentSession::setModel(AppModel *model)
{
    if (m_model == model)
        return false;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &AppModel::sessionChanged, this, &CurrentSession::follow);
    follow();
    return true;
}

void CurrentSession::follow()
{
    ChatSession *current = m_model ? m_model->session() : nullptr;
    if (m_session != current) {
        if (m_session)
            disconnect(m_session, nullptr, this, nullptr);
        m_session = current;
        if (m_session) {
            connect(m_session, &ChatSession::stateChanged, this, &CurrentSession::changed);
            connect(m_session, &ChatSession::loadingHistoryChanged, this, &CurrentSession::loadingHistoryChanged);
        }
        Q_EMIT loadingHistoryChanged();
    }
    // Sent even when the session stayed the same, as when a model without a session replaces none.
    Q_EMIT changed();
}
