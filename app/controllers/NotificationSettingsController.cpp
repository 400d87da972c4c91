#include "controllers/NotificationSettingsController.h"

#include "model/AppModel.h"
#include "model/Notifier.h"
#include "platform/DesktopSettings.h"

NotificationSettingsController::NotificationSettingsController(QObject *parent)
    : QObject(parent)
{
}

void NotificationSettingsController::setModel(AppModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void NotificationSettingsController::refresh()
{
    if (!m_model || !m_model->notifier())
        return;
    const quint64 generation = ++m_generation;
    m_model->notifier()->checkAvailability([self = QPointer(this), generation](bool available) {
        if (self && self->m_generation == generation)
            self->setDenied(!available);
    });
}

void NotificationSettingsController::stop()
{
    ++m_generation;
}

void NotificationSettingsController::openSystemSettings()
{
    DesktopSettings::openNotificationSettings();
}

void NotificationSettingsController::setDenied(bool denied)
{
    if (m_denied == denied)
        return;
    m_denied = denied;
    Q_EMIT deniedChanged();
}
