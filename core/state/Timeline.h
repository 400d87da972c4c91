#pragma once

#include "state/ChatState.h"
#include "state/TimelineEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <chrono>
#include <optional>

// Two consecutive rows of one author on one day less than this apart form a group.
inline constexpr std::chrono::seconds timelineGroupingWindow{300};

// The rows of one conversation as the chat screen shows them, oldest first: the
// cached messages in seq order, then the conversation's outbox entries in queue
// order, with a separator at the start of each day of `zone` and one in front of the
// first message of another user after `lastReadSeq` (none when it is absent).
// `now` decides which own messages can still be changed. With `shownMessages`, only
// the newest that many cached messages make rows; quotes still find the others.
// Never fails. TimelineBuilder keeps the same rows up to date change by change.
QList<TimelineEntry> timeline(const ChatState &state, const QString &conversationID,
                              std::optional<qint64> lastReadSeq, const QDateTime &now, const QTimeZone &zone,
                              std::optional<qsizetype> shownMessages = std::nullopt);
