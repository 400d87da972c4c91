/*
 * Flattens an optional User into a plain value, absent texts becoming empty strings.
 */
#include "model/UserInfo.h"

UserInfo UserInfo::from(const std::optional<User> &user)
{
    if (!user)
        return {};
    // Filled by position: swapping two QString members would still compile.
    return UserInfo{true,
                    user->id,
                    user->name,
                    user->email.value_or(QString()),
                    user->role == Role::Staff,
                    user->clientID.value_or(QString()),
                    user->isAdmin,
                    user->avatar.value_or(QString()),
                    user->avatar.has_value()};
}
