#include "controllers/ProfilePhotoController.h"

#include "model/AppModel.h"
#include "model/ProfilePhoto.h"
#include "session/ChatSession.h"
#include "support/ChatError.h"

#include <QCoroFuture>
#include <QFileDialog>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

namespace {

// The failure's text, empty on success. Runs on when the editor goes away.
QCoro::Task<QString> send(QPointer<AppModel> model, std::optional<QByteArray> image)
{
    if (!model)
        co_return QString();
    try {
        co_await model->session()->setAvatar(std::move(image));
    } catch (const ChatError &error) {
        co_return error.errorDescription();
    }
    co_return QString();
}

} // namespace

ProfilePhotoController::ProfilePhotoController(QObject *parent)
    : ModelController(parent)
{
}

void ProfilePhotoController::pick()
{
    if (m_working)
        return;
    auto *chooser = new QFileDialog(nullptr, u"Scegli una foto"_s, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                    ProfilePhoto::fileFilter());
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<ProfilePhotoController> self(this);
    connect(chooser, &QFileDialog::urlSelected, chooser, [self](const QUrl &file) {
        if (self)
            self->importFinished(file);
    });
    chooser->open();
}

void ProfilePhotoController::importFinished(const QUrl &file)
{
    if (m_working || !file.isLocalFile())
        return;
    importFile(file.toLocalFile());
}

void ProfilePhotoController::remove()
{
    if (!m_working)
        upload(std::nullopt);
}

QCoro::Task<> ProfilePhotoController::importFile(QString path)
{
    const QPointer<ProfilePhotoController> self(this);
    const QPointer<AppModel> appModel(model());
    setWorking(true);
    // Decoding a large photo takes longer than a frame.
    std::optional<QByteArray> image = co_await QtConcurrent::run(ProfilePhoto::loadAvatarImage, path);
    if (!image) {
        if (self) {
            setError(unreadableImage);
            setWorking(false);
        }
        co_return;
    }
    if (self)
        setError({});
    const QString failure = co_await send(appModel, std::move(image));
    if (self)
        finish(failure);
}

QCoro::Task<> ProfilePhotoController::upload(std::optional<QByteArray> image)
{
    const QPointer<ProfilePhotoController> self(this);
    setWorking(true);
    setError({});
    const QString failure = co_await send(model(), std::move(image));
    if (self)
        finish(failure);
}

void ProfilePhotoController::finish(const QString &failure)
{
    setError(failure);
    setWorking(false);
}

void ProfilePhotoController::setWorking(bool working)
{
    if (m_working == working)
        return;
    m_working = working;
    Q_EMIT workingChanged();
}

void ProfilePhotoController::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
