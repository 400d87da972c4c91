#pragma once

#include "platform/TrayMenuEntry.h"
#include "session/ConnectionStatus.h"
#include "session/SessionPhase.h"

#include <QList>
#include <QString>

struct ChatState;

// What the tray item shows of a session: who is signed in and how the connection
// stands, the conversations with something to read, and the program's commands.
namespace MenuBarContent {

inline constexpr qsizetype unreadEntryLimit = 8;

// "collegato", "collegamento…", "riconnessione…", "non collegato".
QString statusWord(const ConnectionStatus &status);
// "1 nuovo", "12 nuovi".
QString unreadLabel(qint64 count);
// The menu, top to bottom.
QList<TrayMenuEntry> entries(const SessionPhase &phase, const ConnectionStatus &status, const ChatState &state);
// The icon's tooltip: the unread total written in full.
QString toolTip(qint64 unreadTotal);
// What the icon's badge reads: nothing for 0, "99+" beyond 99.
QString badge(qint64 unreadTotal);

} // namespace MenuBarContent
