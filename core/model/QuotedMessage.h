#pragma once

#include "wire/WireCoding.h"

#include <QString>

// The snapshot of a replied-to message that a reply carries.
struct QuotedMessage {
    qint64 seq = 0;
    QString authorID;
    QString text;
    bool deleted = false;

    QUILLO_JSON_CODING(QuotedMessage)

    friend bool operator==(const QuotedMessage &, const QuotedMessage &) = default;
};
