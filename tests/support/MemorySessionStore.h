/*
 * Keeps credentials and keyed states in public members that a test can prepare beforehand and
 * examine afterwards. Saving and loading work on these members directly, and counters record state
 * saves, flushes and background loads. A background load either takes the base class's path or is
 * parked as an unfinished promise until the test releases it.
 */
#pragma once

// A session store in memory that counts what the session asks of it.

#include "store/SessionStore.h"

#include <QList>
#include <QMap>
#include <QPromise>

#include <memory>
#include <utility>

class MemorySessionStore final : public SessionStore
{
public:
    std::optional<SessionCredentials> credentials;
    QMap<QString, ChatState> states;
    bool tokenStoreFails = false;
    int stateSaves = 0;
    int flushes = 0;
    int backgroundLoads = 0;
    // While set, a background load reads at once but hands its result back only at
    // releaseLoads(), as a slow disk would.
    bool holdsLoads = false;

    std::optional<SessionCredentials> loadCredentials() override { return credentials; }
    bool saveCredentials(const SessionCredentials &saved) override
    {
        // A refused save leaves the earlier credentials in place.
        if (tokenStoreFails)
            return false;
        credentials = saved;
        return true;
    }
    void clearCredentials() override { credentials.reset(); }
    std::optional<ChatState> loadState(const QString &key) override
    {
        const auto found = states.constFind(key);
        // An unknown key gives no state, as opposed to a default-constructed one.
        return found == states.constEnd() ? std::nullopt : std::optional(*found);
    }
    void saveState(const ChatState &state, const QString &key, qsizetype messageLimit) override
    {
        ++stateSaves;
        // What loadState later returns is this snapshot, made with the limit, not the state passed
        // in.
        states.insert(key, state.storageSnapshot(messageLimit));
    }
    void clearState(const QString &key) override { states.remove(key); }
    void flush() override { ++flushes; }

    QFuture<std::optional<SavedSession>> loadSessionInBackground() override
    {
        ++backgroundLoads;
        if (!holdsLoads)
            return SessionStore::loadSessionInBackground();
        auto promise = std::make_shared<QPromise<std::optional<SavedSession>>>();
        promise->start();
        // The session is read now, so a save made before releaseLoads() does not show in the
        // result.
        m_heldLoads.append({promise, loadSession()});
        return promise->future();
    }

    void releaseLoads()
    {
        // The list is emptied first: a load started in reaction to a result is parked for the next
        // release.
        for (auto &[promise, saved] : std::exchange(m_heldLoads, {})) {
            promise->addResult(std::move(saved));
            promise->finish();
        }
    }

private:
    // QPromise cannot be copied, so it is shared to fit in a QList.
    QList<std::pair<std::shared_ptr<QPromise<std::optional<SavedSession>>>, std::optional<SavedSession>>> m_heldLoads;
};
