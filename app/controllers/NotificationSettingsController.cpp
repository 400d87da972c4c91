/*
 * Asks the model's notifier whether notifications are available and publishes the negated answer.
 * A counter ties each answer to its request, so only the latest one counts.
 */
#include "controllers/NotificationSettingsController.h"

#include "model/AppModel.h"
#include "model/Notifier.h"
#include "platform/DesktopSettings.h"

NotificationSettingsController::NotificationSettingsController(QObject *parent)
    : ModelController(parent)
{
}

void NotificationSettingsController::refresh()
{
    if (!model() || !model()->notifier())
        return;
    // If this request gets 1 and stop() raises the counter to 2, the answer carrying 1 is ignored.
    const quint64 generation = ++m_generation;
    model()->notifier()->checkAvailability([self = QPointer(this), generation](bool available) {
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
