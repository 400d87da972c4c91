#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class AppModel;
class ChatSession;
struct ChatState;

// Follows the application model's current session for a controller: calls back when
// the model switches to another session and whenever that session's chat state
// changes.
class SessionFollower : public QObject
{
    Q_OBJECT

public:
    explicit SessionFollower(std::function<void()> onChange, QObject *parent = nullptr);

    AppModel *model() const;
    // False when the model is the one followed already.
    bool setModel(AppModel *model);

    // None while there is no model.
    ChatSession *session() const;
    // An empty state while there is no session.
    const ChatState &state() const;

Q_SIGNALS:
    // The session's connection status changed, or another session is followed.
    void statusChanged();

private:
    void follow();

    std::function<void()> m_onChange;
    QPointer<AppModel> m_model;
    QPointer<ChatSession> m_session;
};
