#pragma once

#include "controllers/ModelController.h"

#include <QPointer>

// Whether the desktop can show the program's notifications at all, read each time the
// notifications tab is shown, and the way to the desktop's own notification settings.
class NotificationSettingsController : public ModelController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool denied READ denied NOTIFY deniedChanged)

public:
    explicit NotificationSettingsController(QObject *parent = nullptr);

    bool denied() const { return m_denied; }

    // Asks the desktop; an answer that comes after `stop` is dropped.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void openSystemSettings();

Q_SIGNALS:
    void deniedChanged();

private:
    void setDenied(bool denied);

    bool m_denied = false;
    quint64 m_generation = 0;
};
