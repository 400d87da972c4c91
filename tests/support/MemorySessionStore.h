#pragma once

// A session store in memory that counts what the session asks of it.

#include "store/SessionStore.h"

#include <QMap>

class MemorySessionStore final : public SessionStore
{
public:
    std::optional<SessionCredentials> credentials;
    QMap<QString, ChatState> states;
    bool tokenStoreFails = false;
    int stateSaves = 0;
    int flushes = 0;

    std::optional<SessionCredentials> loadCredentials() override { return credentials; }
    bool saveCredentials(const SessionCredentials &saved) override
    {
        if (tokenStoreFails)
            return false;
        credentials = saved;
        return true;
    }
    void clearCredentials() override { credentials.reset(); }
    std::optional<ChatState> loadState(const QString &key) override
    {
        const auto found = states.constFind(key);
        return found == states.constEnd() ? std::nullopt : std::optional(*found);
    }
    void saveState(const ChatState &state, const QString &key) override
    {
        ++stateSaves;
        states.insert(key, state);
    }
    void clearState(const QString &key) override { states.remove(key); }
    void flush() override { ++flushes; }
};
