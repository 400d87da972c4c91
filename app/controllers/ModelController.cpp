/*
 * Keeps a session pointer in step with the model, dropping the old object's connections before
 * taking the new one.
 */
#include "controllers/ModelController.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"

AppModel *ModelController::model() const
{
    return m_model;
}

ChatSession *ModelController::session() const
{
    return m_session;
}

void ModelController::setModel(AppModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &AppModel::sessionChanged, this, &ModelController::followSession);
    // The session is followed first, so both hooks and modelChanged already see the new model's
    // session.
    followSession();
    modelSwitched();
    Q_EMIT modelChanged();
}

void ModelController::followSession()
{
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = m_model ? m_model->session() : nullptr;
    sessionSwitched();
}
