#pragma once

#include <QString>

// A fresh random UUID in lower case without braces: every request and client message
// identifier has this form.
QString makeID();
