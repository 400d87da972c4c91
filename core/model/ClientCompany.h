#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A client company of the service firm.
struct ClientCompany {
    QString id;
    QString name;
    std::optional<QString> notes; // the staff's internal notes
    QDateTime createdAt;

    static ClientCompany fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const ClientCompany &, const ClientCompany &) = default;
};
