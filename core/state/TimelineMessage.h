#pragma once

#include "model/QuotedMessage.h"
#include "model/Reaction.h"
#include "state/Delivery.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One message row of a conversation timeline: a stored message or an outbox entry,
// with how the chat screen draws it.
struct TimelineMessage {
    // Identity of the row: the client identifier, so an outbox row and the stored
    // message that confirms it are one row. Differs from clientID only where that
    // identifier already names an earlier entry of the same timeline.
    QString id;
    QString clientID;
    QString text;
    QString authorID; // for an outbox entry the signed-in user, empty without one
    QDateTime date;   // sentAt of a stored message, createdAt of an outbox entry
    bool isMine = false;
    bool showsAuthor = false;
    bool continues = false; // the next row belongs to the same group
    Delivery delivery = Delivery::sent();
    qint64 seq = 0; // 0 for an outbox entry
    bool showsStatus = false;
    std::optional<QuotedMessage> quote;
    bool isEdited = false;
    bool isDeleted = false;
    QList<Reaction> reactions;
    bool canChange = false;

    friend bool operator==(const TimelineMessage &, const TimelineMessage &) = default;
};
