#pragma once

#include "wire/WireCoding.h"

#include <QList>
#include <QString>

// One emoji on a message with the people who chose it, in order.
struct Reaction {
    QString emoji;
    QList<QString> userIDs;

    QUILLO_JSON_CODING(Reaction)

    friend bool operator==(const Reaction &, const Reaction &) = default;
};
