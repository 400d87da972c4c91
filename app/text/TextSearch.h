#pragma once

#include <QString>

// The searches of the sidebar and the group editor: a query (trimmed of blanks by the
// caller) found in a text ignoring case, accents and character width, as the desktop's
// own searches find it.
namespace TextSearch {

// The text reduced so that plain containment between two reduced texts is the
// search's match: case folded, compatibility forms and accents removed.
QString folded(const QString &text);

// Whether `text` holds `query`, both as they stand; an empty query is in every text.
bool contains(const QString &text, const QString &query);

} // namespace TextSearch
