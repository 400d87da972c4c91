#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class NotificationService;
class Preferences;
class ReplyPrompt;

// Posts a desktop notification for each message the user does not see, and routes what
// the user does with it: a click opens the conversation, a typed reply is sent. Every
// notification remembers the session (`owner`) whose conversation it shows, so a
// reply reaches that session even when another one is current by then.
class Notifier : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/ReplyPrompt.h")

public:
    using ReplyHandler = std::function<void(QObject *owner, const QString &conversationID, const QString &text)>;
    using OpenHandler = std::function<void(QObject *owner, const QString &conversationID)>;

    Notifier(NotificationService *service, Preferences *preferences, QObject *parent = nullptr);

    // Nothing is posted before this; later calls do nothing.
    void configure();
    bool isActive() const { return m_active; }

    // The body reads "Nuovo messaggio" when previews are off; nothing is posted when
    // notifications are off. The preferences are read at every call.
    void post(const QString &title, const std::optional<QString> &subtitle, const QString &body,
              const QString &conversationID, QObject *owner);
    void clearDelivered(const QString &conversationID, QObject *owner);
    // Every notification of one session, as a demonstration ends.
    void clearDelivered(QObject *owner);
    // Whether the desktop has a notification server now; false means every
    // notification is lost, whatever the preferences say.
    void checkAvailability(std::function<void(bool available)> done);
    void clearAll();

    void setOnReply(ReplyHandler handler) { m_onReply = std::move(handler); }
    void setOnOpen(OpenHandler handler) { m_onOpen = std::move(handler); }

    static inline const QString hiddenBody = QStringLiteral("Nuovo messaggio");

Q_SIGNALS:
    // The desktop cannot take a reply inside the notification: the program asks for it.
    void replyRequested(ReplyPrompt *prompt);

private:
    struct Posted {
        QString conversationID;
        QPointer<QObject> owner;
        QString title;
        bool closeOnArrival = false;
    };

    void onAction(uint id, const QString &action);
    void onReplied(uint id, const QString &text);
    void deliverReply(QObject *owner, const QString &conversationID, const QString &text);
    QString bodyText(const std::optional<QString> &subtitle, const QString &body) const;
    template<typename Match>
    void closeWhere(Match match);

    NotificationService *m_service;
    Preferences *m_preferences;
    bool m_active = false;
    ReplyHandler m_onReply;
    OpenHandler m_onOpen;
    // Shown notifications by server id; those still on their way by a local number.
    QHash<uint, Posted> m_shown;
    QHash<quint64, Posted> m_pending;
    quint64 m_nextPending = 0;

    friend class ReplyPrompt;
};
