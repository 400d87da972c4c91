#pragma once

#include <QString>
#include <QUrl>

// The saved sign-in: where to reconnect, as whom, and the token that resumes it.
struct SessionCredentials {
    QUrl server;
    QString token;
    QString userID;

    friend bool operator==(const SessionCredentials &, const SessionCredentials &) = default;
};
