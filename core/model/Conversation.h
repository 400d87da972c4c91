#pragma once

#include "model/ChatMessage.h"
#include "model/ConversationKind.h"
#include "model/ReceiptMarks.h"
#include "wire/WireCoding.h"

#include <QList>
#include <QString>

#include <optional>

// A direct or group conversation as the signed-in user sees it.
struct Conversation {
    QString id;
    ConversationKind kind = ConversationKind::Direct;
    std::optional<QString> clientID;
    QString title;
    std::optional<QList<QString>> memberIDs;
    qint64 lastSeq = 0; // 0 while there is no message; sequence numbers start at 1
    std::optional<ChatMessage> lastMessage;
    ReceiptMarks reads;     // per user: highest seq read
    ReceiptMarks delivered; // per user: highest seq delivered
    qint64 revision = 0;

    bool isGroup() const { return kind == ConversationKind::Group; }

    QUILLO_JSON_CODING(Conversation)

    friend bool operator==(const Conversation &, const Conversation &) = default;
};
