#pragma once

#include "state/ChatState.h"
#include "store/SavedSession.h"
#include "store/SessionCredentials.h"

#include <QFuture>
#include <QString>

#include <optional>

// What the session keeps across runs: one saved sign-in and each user's chat state.
// Called on the UI thread; nothing throws, a failed load is an absent result, and a
// failed save or clear leaves the disk as the failure left it.
class SessionStore
{
public:
    virtual ~SessionStore() = default;

    virtual std::optional<SessionCredentials> loadCredentials() = 0;
    // Replaces the saved sign-in before it returns; false unless the token has been
    // stored, in which case nothing of this sign-in is saved.
    virtual bool saveCredentials(const SessionCredentials &credentials) = 0;
    virtual void clearCredentials() = 0;

    // The key is the signed-in user's ID.
    virtual std::optional<ChatState> loadState(const QString &key) = 0;
    // Returns at once: the store takes a copy (a few reference counts) and writes the
    // stored form of state.storageSnapshot(messageLimit) later, after every earlier
    // queued write. A save still waiting for its turn is replaced by a newer one for the
    // same key instead of being followed by it.
    virtual void saveState(const ChatState &state, const QString &key, qsizetype messageLimit) = 0;
    virtual void clearState(const QString &key) = 0;
    // Returns when every write queued before it has finished.
    virtual void flush() = 0;

    // The saved sign-in with the state saved under its user's ID; nothing without a
    // saved sign-in. The default asks loadCredentials, then loadState.
    virtual std::optional<SavedSession> loadSession();
    // The same, read without blocking the caller: the future may finish on another
    // thread. The default reads at once and hands back a finished future.
    virtual QFuture<std::optional<SavedSession>> loadSessionInBackground();
};
