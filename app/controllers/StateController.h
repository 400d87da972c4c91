#pragma once

#include "controllers/SessionFollower.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The ground of a screen's controller: made by the QML screen and handed the
// application model, it redraws from the current session's chat state in `refresh`,
// called whenever that state changes or the model switches sessions.
class StateController : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_MOC_INCLUDE("model/AppModel.h")
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit StateController(QObject *parent = nullptr);

    AppModel *model() const { return m_follower.model(); }
    void setModel(AppModel *model);

Q_SIGNALS:
    void modelChanged();

protected:
    ChatSession *session() const { return m_follower.session(); }
    const ChatState &state() const { return m_follower.state(); }
    SessionFollower &follower() { return m_follower; }
    virtual void refresh() {}

private:
    SessionFollower m_follower;
};
