/*
 * Builds chat sessions on a transport set to refuse, so that scenes run with no server, over a
 * store that is either empty or filled with a saved account.
 */
#include "SceneSessions.h"

#include "FakeTransport.h"
#include "MemorySessionStore.h"

using namespace Qt::Literals::StringLiterals;

namespace SceneSessions {

namespace {

std::unique_ptr<ChatSession> offline(const ClientInfo &clientInfo, std::shared_ptr<MemorySessionStore> store)
{
    auto transport = std::make_shared<FakeTransport>();
    transport->refuses = true;
    return std::make_unique<ChatSession>(transport, std::move(store), clientInfo,
                                         Backoff(Backoff::Seconds(30), Backoff::Seconds(30), 0));
}

} // namespace

std::unique_ptr<ChatSession> unreachable(const ClientInfo &clientInfo)
{
    return offline(clientInfo, std::make_shared<MemorySessionStore>());
}

std::unique_ptr<ChatSession> restoredOffline(const ClientInfo &clientInfo, const ChatState &saved)
{
    auto store = std::make_shared<MemorySessionStore>();
    // The credentials and the state go in under the same user id, before `restore` is called on
    // the session. `saved.me` has to be set.
    store->credentials = SessionCredentials{QUrl(u"wss://chat.example/ws"_s), u"token"_s, saved.me->id};
    store->states.insert(saved.me->id, saved);
    auto session = offline(clientInfo, std::move(store));
    session->restore();
    return session;
}

} // namespace SceneSessions
