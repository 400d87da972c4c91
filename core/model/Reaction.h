#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// One emoji on a message with the people who chose it, in order.
struct Reaction {
    QString emoji;
    QList<QString> userIDs;

    static Reaction fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const Reaction &, const Reaction &) = default;
};
