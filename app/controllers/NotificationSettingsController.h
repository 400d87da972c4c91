#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppModel;

// Whether the desktop can show the program's notifications at all, read each time the
// notifications tab is shown, and the way to the desktop's own notification settings.
class NotificationSettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("model/AppModel.h")
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool denied READ denied NOTIFY deniedChanged)

public:
    explicit NotificationSettingsController(QObject *parent = nullptr);

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    bool denied() const { return m_denied; }

    // Asks the desktop; an answer that comes after `stop` is dropped.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void openSystemSettings();

Q_SIGNALS:
    void modelChanged();
    void deniedChanged();

private:
    void setDenied(bool denied);

    QPointer<AppModel> m_model;
    bool m_denied = false;
    quint64 m_generation = 0;
};
