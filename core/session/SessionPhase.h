#pragma once

#include <QMetaType>
#include <QtGlobal>

#include <optional>

// Where the account of a session stands.
class SessionPhase
{
public:
    enum class Kind { UpgradeRequired, SignedOut, SignedIn };

    SessionPhase() = default;

    // The server refused this build; `minimumBuild` is the lowest it accepts, when it said.
    static SessionPhase upgradeRequired(std::optional<qint64> minimumBuild) { return {Kind::UpgradeRequired, minimumBuild}; }
    static SessionPhase signedOut() { return {Kind::SignedOut, std::nullopt}; }
    static SessionPhase signedIn() { return {Kind::SignedIn, std::nullopt}; }

    Kind kind() const { return m_kind; }
    std::optional<qint64> minimumBuild() const { return m_minimumBuild; }

    friend bool operator==(const SessionPhase &, const SessionPhase &) = default;

private:
    SessionPhase(Kind kind, std::optional<qint64> minimumBuild)
        : m_kind(kind)
        , m_minimumBuild(minimumBuild)
    {
    }

    Kind m_kind = Kind::SignedOut;
    std::optional<qint64> m_minimumBuild;
};

Q_DECLARE_METATYPE(SessionPhase)
