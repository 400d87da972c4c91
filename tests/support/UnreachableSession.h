#pragma once

// A live session whose server never answers and with nothing saved: the program runs
// signed out on it, or in a demonstration that parks it.

#include "FakeTransport.h"
#include "MemorySessionStore.h"
#include "session/ChatSession.h"

#include <memory>

inline std::unique_ptr<ChatSession> unreachableSession(const ClientInfo &clientInfo)
{
    auto transport = std::make_shared<FakeTransport>();
    transport->refuses = true;
    return std::make_unique<ChatSession>(transport, std::make_shared<MemorySessionStore>(), clientInfo,
                                         Backoff(Backoff::Seconds(30), Backoff::Seconds(30), 0));
}
