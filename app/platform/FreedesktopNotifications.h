#pragma once

#include "platform/NotificationService.h"

#include <QDBusConnection>
#include <QSet>

// org.freedesktop.Notifications on a session bus. A click is the "default" action; a
// reply is typed into the notification where the server offers "inline-reply", and
// otherwise the "rispondi" action asks for the program's own reply window.
class FreedesktopNotifications final : public NotificationService
{
    Q_OBJECT

public:
    explicit FreedesktopNotifications(QDBusConnection bus, QObject *parent = nullptr);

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
    bool m_available = false;
    QSet<QString> m_capabilities;
    // Signals of other programs' notifications reach every listener on the bus.
    QSet<uint> m_ours;
};
