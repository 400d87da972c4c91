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
    // Sets one of the values the controller is built with: on a change it notifies
    // and redraws.
    template<typename Value, typename Owner>
    void setInput(Value &member, const Value &value, void (Owner::*changed)())
    {
        if (member == value)
            return;
        member = value;
        Q_EMIT(static_cast<Owner *>(this)->*changed)();
        refresh();
    }

private:
    SessionFollower m_follower;
};
