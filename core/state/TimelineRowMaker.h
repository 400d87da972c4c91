#pragma once

#include "state/ChatState.h"
#include "state/Delivery.h"
#include "state/TimelineMessage.h"
#include "support/EqualText.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Makes the message rows of one conversation's timeline from the chat state, all but
// their layout (showsAuthor, continues, showsStatus; see TimelineLayout), and tells
// whether a row made before is still the one it would make now.
class TimelineRowMaker
{
public:
    // `participants`: the users whose receipts count for one's own messages there
    // (ChatState::otherParticipants), in any order. The state must outlive the maker.
    TimelineRowMaker(const ChatState &state, const QString &conversationID, const QList<QString> &participants,
                     const QDateTime &now);

    TimelineMessage row(const ChatMessage &message) const;
    TimelineMessage row(const PendingMessage &entry) const;
    bool isCurrent(const TimelineMessage &row, const ChatMessage &message) const;
    bool isCurrent(const TimelineMessage &row, const PendingMessage &entry) const;

private:
    bool isMine(const ChatMessage &message) const { return m_state.me && equalText(message.authorID, m_myID); }
    Delivery delivery(const ChatMessage &message) const;
    std::optional<QuotedMessage> quote(const PendingMessage &entry) const;
    static Delivery delivery(const PendingMessage &entry);
    static bool isEdited(const ChatMessage &message) { return message.editedAt.has_value() && !message.isDeleted(); }

    const ChatState &m_state;
    QString m_conversationID;
    QString m_myID;
    bool m_hasConversation;
    Delivery::Reach m_reach;
    QDateTime m_now;
};
