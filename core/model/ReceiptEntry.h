#pragma once

#include "wire/WireCoding.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What one recipient has received and read of one message.
struct ReceiptEntry {
    QString userID;
    std::optional<QDateTime> deliveredAt;
    std::optional<QDateTime> readAt;

    QUILLO_JSON_CODING(ReceiptEntry)

    friend bool operator==(const ReceiptEntry &, const ReceiptEntry &) = default;
};
