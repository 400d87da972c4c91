#pragma once

#include <QString>

// The first word of a name, split at spaces only (U+0020; a tab joins); a name without
// a word comes back unchanged.
QString firstName(const QString &name);
