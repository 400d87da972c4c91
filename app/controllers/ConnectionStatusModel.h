#pragma once

#include "session/ConnectionStatus.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class ChatSession;

// A session's connection as the banner and the indicator word it: what is going on,
// the countdown to the next attempt (refreshed every second while waiting) and the
// retry that skips the wait.
class ConnectionStatusModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("session/ChatSession.h")
    Q_PROPERTY(ChatSession *session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString actionTitle READ actionTitle NOTIFY changed)
    Q_PROPERTY(QString indicatorLabel READ indicatorLabel NOTIFY changed)
    Q_PROPERTY(QString indicatorHelp READ indicatorHelp NOTIFY changed)
    // The connection's loss or return, for a screen reader to say once; empty until the
    // session has gone from online to not, or back.
    Q_PROPERTY(QString news READ news NOTIFY newsChanged)

public:
    enum Kind { Online, Connecting, Offline, Waiting };
    Q_ENUM(Kind)

    static constexpr std::chrono::seconds refreshInterval{1};

    explicit ConnectionStatusModel(QObject *parent = nullptr);

    ChatSession *session() const { return m_session; }
    void setSession(ChatSession *session);

    Kind kind() const;
    QString text() const;
    QString actionTitle() const;
    QString indicatorLabel() const;
    QString indicatorHelp() const;
    QString news() const { return m_news; }

    // Whole seconds to `until`, rounded up, never below 0.
    static qint64 secondsLeft(const QDateTime &until, const QDateTime &now);

    Q_INVOKABLE void retry();

Q_SIGNALS:
    void sessionChanged();
    void changed();
    void newsChanged();

private:
    void follow();

    QPointer<ChatSession> m_session;
    ConnectionStatus m_status;
    // Whether m_status is the session's, so that a change of it is news.
    bool m_following = false;
    QString m_news;
    QTimer m_countdown;
};
