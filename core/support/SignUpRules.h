#pragma once

#include <QString>

// Checks of the sign-up form, shared with the demo server.
namespace SignUpRules {

// At most 254 user-perceived characters, untrimmed, of the form "x@y.z" with no
// blank and no second "@".
bool isValidEmail(const QString &text);

} // namespace SignUpRules
