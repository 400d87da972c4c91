#pragma once

#include "controllers/ModelController.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

// The profile-photo editor's state: a picked image is made into the photo off the UI
// thread and sent, or the photo is removed; `working` covers both steps and `error`
// holds the last failure. Its tasks are not tied to the editor: closing it cancels
// nothing.
class ProfilePhotoController : public ModelController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    static inline const QString unreadableImage =
        QStringLiteral("Questa immagine non si apre: prova con una foto JPEG o PNG.");

    explicit ProfilePhotoController(QObject *parent = nullptr);

    bool working() const { return m_working; }
    QString error() const { return m_error; }

    // Asks for an image in the desktop's own file chooser (the portal's where there is
    // one) and imports the choice.
    Q_INVOKABLE void pick();
    // The file picker's choice; an empty address (the picker was cancelled) does nothing.
    Q_INVOKABLE void importFinished(const QUrl &file);
    Q_INVOKABLE void remove();

Q_SIGNALS:
    void workingChanged();
    void errorChanged();

private:
    QCoro::Task<> importFile(QString path);
    QCoro::Task<> upload(std::optional<QByteArray> image);
    void finish(const QString &failure);
    void setWorking(bool working);
    void setError(const QString &error);

    bool m_working = false;
    QString m_error;
};
