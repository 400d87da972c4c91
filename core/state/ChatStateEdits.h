#pragma once

// Helpers shared by the chat state's operations. Sequence numbers come from the
// server and may be anything an int64 holds, so nothing here can overflow; and
// nothing detaches a shared container unless it really changes it, so copies
// taken before an operation that changes nothing still share all their data.

#include "model/ChatMessage.h"
#include "model/ReceiptMarks.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <algorithm>
#include <optional>

namespace ChatStateEdits {

// Whether `next` directly follows `previous`.
inline bool follows(qint64 previous, qint64 next)
{
    return next > previous && next - 1 == previous;
}

// The position of `seq` in a run starting at `first`, when that lies within `count`.
inline std::optional<qsizetype> runIndex(qint64 first, qint64 seq, qsizetype count)
{
    if (seq < first)
        return std::nullopt;
    // The distance of two int64 values always fits an unsigned 64-bit number.
    const quint64 distance = quint64(seq) - quint64(first);
    if (distance >= quint64(count))
        return std::nullopt;
    return qsizetype(distance);
}

// Where the first message with `seq` sits in a cached run. The run is consecutive,
// so the index says it; the scan only guards a run that is not.
inline std::optional<qsizetype> positionOf(const QList<ChatMessage> &run, qint64 seq)
{
    if (run.isEmpty())
        return std::nullopt;
    if (const auto index = runIndex(run.constFirst().seq, seq, run.size()); index && run.at(*index).seq == seq)
        return index;
    const auto found = std::find_if(run.cbegin(), run.cend(), [&](const ChatMessage &held) { return held.seq == seq; });
    return found == run.cend() ? std::nullopt : std::optional<qsizetype>(found - run.cbegin());
}

// Raises a per-user mark (absent counts as 0); answers whether it changed.
inline bool raiseMark(ReceiptMarks &marks, const QString &userID, qint64 seq)
{
    if (seq <= marks.value(userID, 0))
        return false;
    marks.insert(userID, seq);
    return true;
}

// Every user of either map, the higher mark winning.
inline void mergeMarks(ReceiptMarks &marks, const ReceiptMarks &other)
{
    for (auto it = other.cbegin(); it != other.cend(); ++it) {
        const auto held = marks.constFind(it.key());
        if (held == marks.cend() || *held < it.value())
            marks.insert(it.key(), it.value());
    }
}

// QMap::remove and QHash::remove copy a shared container even when the key is missing.
template<typename Map>
void removeKey(Map &map, const typename Map::key_type &key)
{
    if (map.contains(key))
        map.remove(key);
}

// The cached run of a conversation; null when nothing is cached.
inline const QList<ChatMessage> *cachedRun(const QHash<QString, QList<ChatMessage>> &messages,
                                           const QString &conversationID)
{
    const auto found = messages.constFind(conversationID);
    return found == messages.cend() || found->isEmpty() ? nullptr : &*found;
}

} // namespace ChatStateEdits
