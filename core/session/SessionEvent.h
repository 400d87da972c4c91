#pragma once

#include "model/ChatMessage.h"

#include <QString>

// What the session reports to its owner.
struct SessionEvent {
    enum class Kind { Incoming, Removed };

    Kind kind = Kind::Incoming;
    ChatMessage message;    // incoming: the new message written by someone else
    QString conversationID; // removed: the conversation the user no longer belongs to

    static SessionEvent incoming(ChatMessage message)
    {
        QString conversationID = message.conversationID;
        return {Kind::Incoming, std::move(message), std::move(conversationID)};
    }
    static SessionEvent removed(QString conversationID) { return {Kind::Removed, {}, std::move(conversationID)}; }
};
