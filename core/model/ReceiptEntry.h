#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// What one recipient has received and read of one message.
struct ReceiptEntry {
    QString userID;
    std::optional<QDateTime> deliveredAt;
    std::optional<QDateTime> readAt;

    static ReceiptEntry fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const ReceiptEntry &, const ReceiptEntry &) = default;
};
