#pragma once

#include <QMetaType>

// Why the last session ended; the sign-in screen words its notice from it.
enum class SignOutReason { UserRequested, SessionExpired };

Q_DECLARE_METATYPE(SignOutReason)
