#pragma once

#include "wire/WireCoding.h"

#include <QString>

// How the client introduces itself in the first frame of every connection.
struct ClientInfo {
    qint64 protocolVersion = 0; // travels under "protocol"
    QString version;
    qint64 build = 0; // the server compares it with the lowest build it accepts
    QString device;

    QUILLO_JSON_CODING(ClientInfo)

    friend bool operator==(const ClientInfo &, const ClientInfo &) = default;
};
