#include "controllers/LoginController.h"

#include "model/AppModel.h"
#include "support/ChatError.h"

LoginController::LoginController(QObject *parent)
    : QObject(parent)
{
}

void LoginController::setModel(AppModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void LoginController::startDemo(DemoRole role)
{
    if (!m_model || m_working)
        return;
    run(m_model->startDemo(role == StaffDemo ? Role::Staff : Role::Client));
}

QCoro::Task<> LoginController::run(QCoro::Task<> operation)
{
    const QPointer<LoginController> self(this);
    setWorking(true);
    setErrorMessage({});
    QString failure;
    try {
        co_await std::move(operation);
    } catch (const ChatError &error) {
        failure = error.errorDescription();
    }
    // The screen may have gone with its controller; the outcome is then shown nowhere.
    if (!self)
        co_return;
    setErrorMessage(failure);
    setWorking(false);
}

void LoginController::setWorking(bool working)
{
    if (m_working == working)
        return;
    m_working = working;
    Q_EMIT isWorkingChanged();
}

void LoginController::setErrorMessage(const QString &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}
