#include "controllers/SignOutController.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"

using namespace Qt::Literals::StringLiterals;

SignOutController::SignOutController(QObject *parent)
    : QObject(parent)
{
}

void SignOutController::setModel(AppModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &AppModel::sessionChanged, this, &SignOutController::followSession);
    followSession();
    Q_EMIT modelChanged();
}

void SignOutController::followSession()
{
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = m_model ? m_model->session() : nullptr;
    if (m_session)
        connect(m_session, &ChatSession::stateChanged, this, &SignOutController::countUnsent);
    countUnsent();
}

void SignOutController::countUnsent()
{
    const int count = m_session ? int(m_session->state().outbox.size()) : 0;
    if (m_unsentCount == count)
        return;
    m_unsentCount = count;
    Q_EMIT unsentCountChanged();
}

QString SignOutController::warning() const
{
    return warning(m_unsentCount);
}

QString SignOutController::warning(int unsentCount)
{
    if (unsentCount == 1)
        return u"1 messaggio non ancora inviato andrà perso."_s;
    return QString::number(unsentCount) + u" messaggi non ancora inviati andranno persi."_s;
}

void SignOutController::request()
{
    if (!m_model || m_model->isSigningOut())
        return;
    if (m_unsentCount > 0)
        Q_EMIT confirmationRequested();
    else
        m_model->requestSignOut();
}

void SignOutController::confirm()
{
    if (m_model && !m_model->isSigningOut())
        m_model->requestSignOut();
}
