/*
 * Caches the login item's status as two flags for the settings page, asks the model to change it,
 * and reads it back afterwards.
 */
#include "controllers/GeneralSettingsController.h"

#include "model/AppModel.h"
#include "platform/TrayItem.h"

GeneralSettingsController::GeneralSettingsController(QObject *parent)
    : ModelController(parent)
{
}

bool GeneralSettingsController::hasNotificationArea() const
{
    return TrayItem::isAvailable();
}

void GeneralSettingsController::refreshLoginItem()
{
    // With no model the status counts as not found, which leaves both flags false.
    const LoginItem::Status status = model() ? model()->loginItemStatus() : LoginItem::Status::NotFound;
    const bool launches = status == LoginItem::Status::Enabled;
    const bool approval = status == LoginItem::Status::RequiresApproval;
    if (launches == m_launchesAtLogin && approval == m_needsApproval)
        return;
    m_launchesAtLogin = launches;
    m_needsApproval = approval;
    Q_EMIT loginItemChanged();
}

void GeneralSettingsController::toggleLaunchAtLogin(bool enabled)
{
    if (!model())
        return;
    model()->setLaunchAtLogin(enabled);
    // Takes the flag from the status read back, not from `enabled`, since the request may be
    // refused.
    refreshLoginItem();
    // The switch moved by itself: when the desktop refused, it must be told to go back.
    Q_EMIT loginItemChanged();
}
