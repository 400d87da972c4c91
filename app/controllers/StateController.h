#pragma once

#include "controllers/ModelController.h"

#include <QtQml/qqmlregistration.h>

struct ChatState;

// A screen's controller that redraws from the current session's chat state: `refresh`
// runs whenever that state changes and when the model switches sessions.
class StateController : public ModelController
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using ModelController::ModelController;

protected:
    // An empty state while there is no session.
    const ChatState &state() const;
    virtual void refresh() {}
    // The session's connection status changed, or another session is followed.
    virtual void connectionChanged() {}
    void sessionSwitched() override;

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
};
