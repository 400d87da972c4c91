/*
 * Folds the participants' marks into two numbers once, so that each message afterwards takes at
 * most two comparisons.
 */
#include "state/Delivery.h"

#include <algorithm>

Delivery::Reach::Reach(const Conversation &conversation, const QList<QString> &participants)
    : m_counts(!participants.isEmpty())
{
    // The mark all of a group have passed, or the one any of the other side has.
    const bool all = conversation.isGroup();
    bool first = true;
    for (const QString &userID : participants) {
        const qint64 read = conversation.reads.value(userID, 0);
        const qint64 reached = std::max(conversation.delivered.value(userID, 0), read);
        // The first user sets the marks, since a minimum begun at 0 could not rise. Read marks 5
        // and 8 give 5 in a group and 8 in a direct conversation.
        m_read = first ? read : all ? std::min(m_read, read) : std::max(m_read, read);
        m_reached = first ? reached : all ? std::min(m_reached, reached) : std::max(m_reached, reached);
        first = false;
    }
}

Delivery Delivery::Reach::of(qint64 seq) const
{
    if (!m_counts)
        return sent();
    if (m_read >= seq)
        return read();
    if (m_reached >= seq)
        return delivered();
    return sent();
}
