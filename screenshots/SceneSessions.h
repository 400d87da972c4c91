#pragma once

#include "session/ChatSession.h"

#include <memory>

// Live sessions for scenes that must not reach any server.
namespace SceneSessions {

// A live session that never reaches its server, with nothing saved.
std::unique_ptr<ChatSession> unreachable(const ClientInfo &clientInfo);

// The same, restored signed in from `saved`: the connection keeps failing, so what
// the state holds (an outbox, say) stays as it is.
std::unique_ptr<ChatSession> restoredOffline(const ClientInfo &clientInfo, const ChatState &saved);

} // namespace SceneSessions
