#pragma once

#include <QString>

// Blanks are the horizontal white space: tab and the Unicode space separators, not
// line breaks. A form trims them where a line break would still count as content.
bool isBlank(QChar character);
QString trimmedBlanks(const QString &text);
