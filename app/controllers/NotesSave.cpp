/*
 * Carries one text from a delayed start to a single request and reports the outcome once. Timeout,
 * program end and a direct call all meet in sendNow(), and the object deletes itself after
 * finishing or being cancelled.
 */
#include "controllers/NotesSave.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"
#include "support/ChatError.h"
#include "text/FailureText.h"

using namespace Qt::Literals::StringLiterals;

NotesSave::NotesSave(AppModel *model, QString clientID, QString text, std::chrono::milliseconds delay)
    : QObject(model)
    , m_model(model)
    , m_clientID(std::move(clientID))
    , m_text(std::move(text))
{
    m_wait.setSingleShot(true);
    m_wait.setInterval(delay);
    connect(&m_wait, &QTimer::timeout, this, &NotesSave::sendNow);
    // The notes reach the session before it is saved for the last time.
    connect(model, &AppModel::terminating, this, &NotesSave::sendNow);
    m_wait.start();
}

void NotesSave::sendNow()
{
    if (m_sent)
        return;
    // Set before the request starts, so no second trigger can send again and cancel() no longer
    // deletes the object.
    m_sent = true;
    m_wait.stop();
    send(this, m_model, m_clientID, m_text);
}

void NotesSave::cancel()
{
    if (m_sent)
        return;
    m_wait.stop();
    deleteLater();
}

QCoro::Task<> NotesSave::send(QPointer<NotesSave> self, QPointer<AppModel> model, QString clientID, QString text)
{
    QString error;
    try {
        if (!model)
            throw ChatError::notConnected();
        co_await model->session()->updateClient(clientID, text);
    } catch (const ChatError &failure) {
        error = joinedFailure(u"Note non salvate"_s, failure.errorDescription());
    }
    // The request works on its own copies and may outlive this object.
    if (!self)
        co_return;
    Q_EMIT self->finished(error);
    self->deleteLater();
}
