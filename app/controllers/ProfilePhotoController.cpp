#include "controllers/ProfilePhotoController.h"

#include "model/AppModel.h"
#include "model/ProfilePhoto.h"
#include "session/ChatSession.h"
#include "support/ChatError.h"

#include <QCoroFuture>
#include <QDir>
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

// The pictures folder, or the home folder where there is none: Qt's own dialog would
// offer the missing folder's name as the file to open.
QString startFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir(pictures).exists() ? pictures : QDir::homePath();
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
    auto *chooser = new QFileDialog(nullptr, u"Scegli una foto"_s, startFolder(), ProfilePhoto::fileFilter());
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<ProfilePhotoController> self(this);
    // Every kind of dialog ends in `accepted`, while Qt's own never emits `urlSelected`
    // and a native one may emit no `fileSelected`.
    connect(chooser, &QFileDialog::accepted, chooser, [self, chooser] {
        if (self)
            self->importFinished(chooser->selectedUrls().value(0));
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
