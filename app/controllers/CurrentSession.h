#pragma once

#include <QObject>
#include <QPointer>

class AppModel;
class ChatSession;

// The session an application model holds at the moment, followed across switches (a
// demonstration starting or ending): its owner hears `changed` for every change of
// that session's chat state and for every switch.
class CurrentSession : public QObject
{
    Q_OBJECT

public:
    explicit CurrentSession(QObject *parent = nullptr);

    AppModel *model() const { return m_model; }
    // False when it is the model already followed.
    bool setModel(AppModel *model);
    ChatSession *session() const { return m_session; }

Q_SIGNALS:
    void changed();
    void loadingHistoryChanged();

private:
    void follow();

    QPointer<AppModel> m_model;
    QPointer<ChatSession> m_session;
};
