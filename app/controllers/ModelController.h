#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppModel;
class ChatSession;

// A controller that a screen hands the application model. It follows the model's
// current session, which a demonstration, its end or a sign-in may switch.
class ModelController : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_MOC_INCLUDE("model/AppModel.h")
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)

public:
    using QObject::QObject;

    AppModel *model() const;
    void setModel(AppModel *model);
    // Null while there is no model.
    ChatSession *session() const;

Q_SIGNALS:
    void modelChanged();

protected:
    // After the model or its current session changed; signals connected to the
    // previous session are gone by then.
    virtual void sessionSwitched() {}
    // After a new model was set, once the session was followed.
    virtual void modelSwitched() {}

private:
    void followSession();

    QPointer<AppModel> m_model;
    QPointer<ChatSession> m_session;
};
