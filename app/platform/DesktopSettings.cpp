/*
 * Maps the desktop's name to the command that opens its notification settings, and starts that
 * command if its program is installed.
 */
#include "platform/DesktopSettings.h"

#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace DesktopSettings {

QStringList notificationSettingsCommand(const QString &currentDesktop)
{
    // The first known name wins, in any letter case: "ubuntu:GNOME" skips "ubuntu" and gives
    // gnome-control-center with the argument notifications.
    for (const QString &desktop : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        const QString name = desktop.trimmed().toUpper();
        if (name == u"GNOME" || name == u"UNITY")
            return {u"gnome-control-center"_s, u"notifications"_s};
        if (name == u"KDE")
            return {u"systemsettings"_s, u"kcm_notifications"_s};
        if (name == u"XFCE")
            return {u"xfce4-notifyd-config"_s};
        if (name == u"X-CINNAMON")
            return {u"cinnamon-settings"_s, u"notifications"_s};
        if (name == u"MATE")
            return {u"mate-notification-properties"_s};
    }
    return {};
}

void openNotificationSettings()
{
    QStringList command = notificationSettingsCommand(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    if (command.isEmpty())
        return;
    // takeFirst() removes the program from the list, leaving just the arguments for
    // startDetached().
    const QString program = QStandardPaths::findExecutable(command.takeFirst());
    if (!program.isEmpty())
        QProcess::startDetached(program, command);
}

} // namespace DesktopSettings
