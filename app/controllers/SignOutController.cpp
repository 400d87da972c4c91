/*
 * Counts the outbox of the current session and lets that count decide whether a sign-out starts at
 * once or asks first. sessionSwitched and the session's stateChanged keep the count current, so
 * request can rely on it.
 */
#include "controllers/SignOutController.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"

using namespace Qt::Literals::StringLiterals;

SignOutController::SignOutController(QObject *parent)
    : ModelController(parent)
{
}

void SignOutController::sessionSwitched()
{
    if (session())
        connect(session(), &ChatSession::stateChanged, this, &SignOutController::countUnsent);
    // Also counts without a session, which brings the number back to 0.
    countUnsent();
}

void SignOutController::countUnsent()
{
    const int count = session() ? int(session()->state().outbox.size()) : 0;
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
    // Zero takes the plural, like 2 and above.
    if (unsentCount == 1)
        return u"1 messaggio non ancora inviato andrà perso."_s;
    return QString::number(unsentCount) + u" messaggi non ancora inviati andranno persi."_s;
}

void SignOutController::request()
{
    if (!model() || model()->isSigningOut())
        return;
    if (m_unsentCount > 0)
        Q_EMIT confirmationRequested();
    else
        model()->requestSignOut();
}

void SignOutController::confirm()
{
    // Checked again, because the model or its sign-out may have changed while the question was
    // open.
    if (model() && !model()->isSigningOut())
        model()->requestSignOut();
}
