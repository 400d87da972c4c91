#pragma once

#include "platform/UnreadBadge.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

// The badge of the Unity launcher-entry protocol, which the task managers and panels of
// most Linux desktops (Plasma, Budgie, elementary, GNOME's dash extensions) read: an
// "Update" signal naming the installed .desktop file.
class LauncherEntryBadge final : public UnreadBadge
{
public:
    LauncherEntryBadge(QDBusConnection bus, QString desktopFileName);

    void setCount(qint64 count) override;

private:
    QDBusConnection m_bus;
    QString m_appURI;
    std::optional<qint64> m_shown;
};
