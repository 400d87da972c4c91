/*
 * Links the session's two signals to the virtual hooks refresh and connectionChanged, and calls
 * both once on a switch, even to no session.
 */
#include "controllers/StateController.h"

#include "session/ChatSession.h"

const ChatState &StateController::state() const
{
    static const ChatState empty;
    return session() ? session()->state() : empty;
}

void StateController::sessionSwitched()
{
    if (ChatSession *current = session()) {
        connect(current, &ChatSession::stateChanged, this, [this] { refresh(); });
        connect(current, &ChatSession::statusChanged, this, [this] { connectionChanged(); });
    }
    refresh();
    connectionChanged();
}
