#pragma once

#include <QString>
#include <QStringList>

// The desktop's own settings panels that the program can open.
namespace DesktopSettings {

// The program and arguments that open the notification settings of a desktop named by
// XDG_CURRENT_DESKTOP (a colon-separated list, most specific first); empty when none
// of the named desktops is known.
QStringList notificationSettingsCommand(const QString &currentDesktop);

// Opens them for the running desktop when it is known and its panel is installed;
// otherwise does nothing.
void openNotificationSettings();

} // namespace DesktopSettings
