#include "state/Delivery.h"

#include <algorithm>

Delivery Delivery::ofSeq(qint64 seq, const Conversation &conversation, const QList<QString> &participants)
{
    if (participants.isEmpty())
        return sent();
    const auto readMark = [&](const QString &userID) { return conversation.reads.value(userID, 0); };
    const auto reachMark = [&](const QString &userID) {
        return std::max(conversation.delivered.value(userID, 0), readMark(userID));
    };
    const auto hasRead = [&](const QString &userID) { return readMark(userID) >= seq; };
    const auto hasReached = [&](const QString &userID) { return reachMark(userID) >= seq; };

    if (conversation.isGroup()) {
        if (std::all_of(participants.begin(), participants.end(), hasRead))
            return read();
        if (std::all_of(participants.begin(), participants.end(), hasReached))
            return delivered();
        return sent();
    }
    // Direct: anyone of the other side speaks for all of it.
    if (std::any_of(participants.begin(), participants.end(), hasRead))
        return read();
    if (std::any_of(participants.begin(), participants.end(), hasReached))
        return delivered();
    return sent();
}
