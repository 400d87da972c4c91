#pragma once

#include <QDateTime>
#include <QMetaType>

// The state of the session's one connection.
class ConnectionStatus
{
public:
    enum class Kind { Waiting, Offline, Connecting, Online };

    ConnectionStatus() = default;

    // The loop waits for its backoff delay; `until` is the wall-clock date of the next attempt.
    static ConnectionStatus waiting(QDateTime until) { return {Kind::Waiting, std::move(until)}; }
    static ConnectionStatus offline() { return {Kind::Offline, {}}; }
    static ConnectionStatus connecting() { return {Kind::Connecting, {}}; }
    static ConnectionStatus online() { return {Kind::Online, {}}; }

    Kind kind() const { return m_kind; }
    // Invalid unless waiting.
    const QDateTime &until() const { return m_until; }

    friend bool operator==(const ConnectionStatus &, const ConnectionStatus &) = default;

private:
    ConnectionStatus(Kind kind, QDateTime until)
        : m_kind(kind)
        , m_until(std::move(until))
    {
    }

    Kind m_kind = Kind::Offline;
    QDateTime m_until;
};

Q_DECLARE_METATYPE(ConnectionStatus)
