/*
 * Builds a whole session from the virtual loads: credentials first, since their userID is the
 * state's key; an absent state still yields a session.
 */
#include "store/SessionStore.h"

std::optional<SavedSession> SessionStore::loadSession()
{
    std::optional<SessionCredentials> credentials = loadCredentials();
    if (!credentials)
        return std::nullopt;
    std::optional<ChatState> state = loadState(credentials->userID);
    return SavedSession{std::move(*credentials), std::move(state)};
}

QFuture<std::optional<SavedSession>> SessionStore::loadSessionInBackground()
{
    return QtFuture::makeReadyFuture(loadSession());
}
