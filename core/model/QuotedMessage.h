#pragma once

#include <QJsonObject>
#include <QString>

// The snapshot of a replied-to message that a reply carries.
struct QuotedMessage {
    qint64 seq = 0;
    QString authorID;
    QString text;
    bool deleted = false;

    static QuotedMessage fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const QuotedMessage &, const QuotedMessage &) = default;
};
