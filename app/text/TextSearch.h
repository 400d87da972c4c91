#pragma once

#include <QString>

// The searches of the sidebar and the group editor: a query found in a text ignoring
// case, accents and character width, as the desktop's own searches find it.
namespace TextSearch {

// The text without the blanks at either end: every kind of space and the tab.
// Line breaks are no blanks and stay.
QString trimmedBlanks(const QString &text);

// The text reduced so that plain containment between two reduced texts is the
// search's match: case folded, compatibility forms and accents removed.
QString folded(const QString &text);

// Whether `text` holds `query`, both as they stand; an empty query is in every text.
bool contains(const QString &text, const QString &query);

} // namespace TextSearch
