#pragma once

#include "state/ChatState.h"
#include "store/SessionCredentials.h"

#include <optional>

// What a restore at start-up takes from the store: the saved sign-in and, when one
// could be read, the chat state saved under its user's ID.
struct SavedSession {
    SessionCredentials credentials;
    std::optional<ChatState> state;

    friend bool operator==(const SavedSession &, const SavedSession &) = default;
};
