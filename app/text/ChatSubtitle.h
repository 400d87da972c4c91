#pragma once

#include <QString>

struct ChatState;
struct Conversation;

// The line under a conversation's title: for a group, its members and how many of the
// others are online; for a client company's conversation, whether the staff is online
// (seen by a client) or which of the company's people are (seen by staff).
QString chatSubtitle(const Conversation &conversation, const ChatState &state);

// "Lo staff è online" while a staff member other than the signed-in user is online,
// else "Ti risponderemo appena possibile".
QString staffPresence(const ChatState &state);
