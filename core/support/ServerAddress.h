#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The chat server's address as typed on the sign-in screen and as shown back.
namespace ServerAddress {

// Absent when the text is no usable "ws", "wss" or "local" address; "http" and
// "https" become "ws" and "wss", a missing scheme "wss", an empty path "/ws".
// An address with user information is refused: a password must never be stored.
std::optional<QUrl> parse(const QString &typed);

// The host (and port) alone for the usual "wss" address ending in "/ws"; any other
// address in full. A password is never shown.
QString display(const QUrl &address);

} // namespace ServerAddress
