/*
 * Holds one chat message together with its reply, edit and deletion state, and declares its JSON
 * coding.
 */
#pragma once

#include "model/QuotedMessage.h"
#include "model/Reaction.h"
#include "wire/WireCoding.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A message as the server stored it.
struct ChatMessage {
    // The demo server initialises this struct by position, so the member order must not change.
    QString id;
    QString clientID;
    QString conversationID;
    qint64 seq = 0;
    QString authorID;
    QString text;
    QDateTime sentAt;
    std::optional<qint64> replyToSeq;
    std::optional<QuotedMessage> reply;
    std::optional<QDateTime> editedAt;
    // Being set is what makes isDeleted true.
    std::optional<QDateTime> deletedAt;
    QList<Reaction> reactions;
    qint64 revision = 0;

    bool isDeleted() const { return deletedAt.has_value(); }

    QUILLO_JSON_CODING(ChatMessage)

    friend bool operator==(const ChatMessage &, const ChatMessage &) = default;
};
