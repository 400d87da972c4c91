#pragma once

#include <QString>

// Puts plain text on the desktop's clipboard. True only when the clipboard holds the
// text afterwards, so that nothing claims a copy that did not happen.
bool copyToClipboard(const QString &text);
