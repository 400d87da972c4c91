#pragma once

#include <QObject>
#include <QString>

#include <functional>

// One notification as the desktop shows it.
struct DesktopNotification {
    QString summary;
    QString body;
    bool withSound = true;
    // Conversation identifier, so the desktop can group the notifications.
    QString thread;
};

// The desktop's notification server, reduced to what the notifier needs. Signals carry
// the server's own notification ids; only ids this service handed out are reported.
class NotificationService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Both are known once `ready` has been emitted; before that they read false.
    virtual bool isAvailable() const = 0;
    virtual bool supportsInlineReply() const = 0;
    virtual bool supportsBodyMarkup() const = 0;

    // Asks the desktop again whether a notification server is there; `done` gets the
    // answer, which `isAvailable` then reports too.
    virtual void probe(std::function<void(bool available)> done) = 0;

    // `shown` receives the id, or 0 when the server refused or is missing.
    virtual void show(const DesktopNotification &notification, std::function<void(uint id)> shown) = 0;
    virtual void close(uint id) = 0;

    static inline const QString defaultAction = QStringLiteral("default");
    static inline const QString replyAction = QStringLiteral("inline-reply");
    static inline const QString replyWindowAction = QStringLiteral("rispondi");

Q_SIGNALS:
    void ready();
    void actionInvoked(uint id, const QString &action);
    void replied(uint id, const QString &text);
    // The notification is gone: dismissed by the user or closed by the program. One that
    // only expired is not reported, as it may still be listed.
    void closed(uint id);
};
