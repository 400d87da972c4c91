#pragma once

#include "wire/WireCoding.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A message in the outbox, kept until the server acknowledges it.
struct PendingMessage {
    QString clientID; // also the request identifier of its send frame
    QString conversationID;
    QString text;
    QDateTime createdAt;
    std::optional<QString> failure; // shown to the user; absent while waiting or sending
    std::optional<qint64> replyToSeq;

    QUILLO_JSON_CODING(PendingMessage)

    friend bool operator==(const PendingMessage &, const PendingMessage &) = default;
};
