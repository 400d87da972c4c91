#include "model/ReplyPrompt.h"

#include "model/Notifier.h"

ReplyPrompt::ReplyPrompt(Notifier *notifier, QObject *owner, QString conversationID, QString title, QObject *parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_owner(owner)
    , m_conversationID(std::move(conversationID))
    , m_title(std::move(title))
{
}

void ReplyPrompt::send(const QString &text)
{
    if (!m_notifier)
        return;
    m_notifier->deliverReply(m_owner, m_conversationID, text);
    // Answered, the conversation counts as read: its notifications go, as they go when
    // it is opened. A desktop with a reply field of its own closes the one answered.
    m_notifier->clearDelivered(m_conversationID, m_owner);
}
