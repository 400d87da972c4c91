#pragma once

#include "controllers/ModelController.h"

#include <QPointer>

// Opening at login as the general settings show it. The status is read from the desktop
// when the tab is shown and after the user's own toggle; reading it never registers
// or removes anything.
class GeneralSettingsController : public ModelController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool launchesAtLogin READ launchesAtLogin NOTIFY loginItemChanged)
    Q_PROPERTY(bool needsApproval READ needsApproval NOTIFY loginItemChanged)
    Q_PROPERTY(bool hasNotificationArea READ hasNotificationArea CONSTANT)

public:
    explicit GeneralSettingsController(QObject *parent = nullptr);

    bool launchesAtLogin() const { return m_launchesAtLogin; }
    bool needsApproval() const { return m_needsApproval; }
    // Whether the program stays in the notification area when its windows close.
    bool hasNotificationArea() const;

    Q_INVOKABLE void refreshLoginItem();
    // The user flipped the switch: registers or unregisters, then shows what stands.
    Q_INVOKABLE void toggleLaunchAtLogin(bool enabled);

Q_SIGNALS:
    void loginItemChanged();

private:
    bool m_launchesAtLogin = false;
    bool m_needsApproval = false;
};
