#pragma once

#include "platform/NotificationService.h"

#include <QDBusConnection>
#include <QSet>

// org.freedesktop.Notifications on a session bus. A click is the "default" action; a
// reply is typed into the notification where the server offers "inline-reply", and
// otherwise the "rispondi" action asks for the program's own reply window. Each
// notification names the program's icon and its desktop entry.
class FreedesktopNotifications final : public NotificationService
{
    Q_OBJECT

public:
    // `desktopEntry`: the program's id, the name of its .desktop file; `appIcon`: an
    // icon theme's name, or the file:// address of a picture.
    FreedesktopNotifications(QDBusConnection bus, QString desktopEntry, QString appIcon, QObject *parent = nullptr);

    // The icon a notification names: the icon theme's, where the program's icon is
    // installed among the desktop's data; otherwise the picture laid out beside a
    // program run from its build folder or from a prefix outside those, as a file://
    // address; else the name all the same.
    static QString iconFor(const QString &desktopEntry, const QString &programFolder);

    bool isAvailable() const override { return m_available; }
    bool supportsInlineReply() const override { return m_capabilities.contains(QStringLiteral("inline-reply")); }
    bool supportsBodyMarkup() const override { return m_capabilities.contains(QStringLiteral("body-markup")); }

    void probe(std::function<void(bool available)> done) override;
    void show(const DesktopNotification &notification, std::function<void(uint id)> shown) override;
    void close(uint id) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &action);
    void onReplied(uint id, const QString &text);
    void onClosed(uint id, uint reason);

private:
    void readCapabilities(std::function<void(bool available)> done);

    QDBusConnection m_bus;
    QString m_desktopEntry;
    QString m_appIcon;
    bool m_available = false;
    QSet<QString> m_capabilities;
    // Signals of other programs' notifications reach every listener on the bus.
    QSet<uint> m_ours;
};
