#pragma once

#include "wire/WireCoding.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A client company of the service firm.
struct ClientCompany {
    QString id;
    QString name;
    std::optional<QString> notes; // the staff's internal notes
    QDateTime createdAt;

    QUILLO_JSON_CODING(ClientCompany)

    friend bool operator==(const ClientCompany &, const ClientCompany &) = default;
};
