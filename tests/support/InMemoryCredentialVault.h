/*
 * Keeps one optional secret and answers according to a behaviour the test can switch at any time.
 * Reading, writing and removing obey that behaviour, whereas entry and setEntry reach the secret
 * directly, so a test can plant or inspect it even while the vault is locked. Each method takes
 * the mutex, since the vault may be used from another thread than the test's.
 */
#pragma once

#include "store/CredentialVault.h"

#include <mutex>
#include <optional>

// A credential vault in memory whose answers a test chooses.
class InMemoryCredentialVault final : public CredentialVault
{
public:
    enum class Behaviour {
        Working,
        // As a locked keyring answers: reads find nothing, writes fail.
        Locked,
        // As without any Secret Service: everything fails.
        Unreachable,
    };

    Reading read() override
    {
        std::lock_guard lock(m_mutex);
        if (m_behaviour == Behaviour::Unreachable)
            return {Outcome::Failed, {}};
        // A locked vault looks empty but keeps its secret, which is readable again once the
        // behaviour returns to Working.
        if (m_behaviour == Behaviour::Locked || !m_entry)
            return {Outcome::NotFound, {}};
        return {Outcome::Found, *m_entry};
    }

    bool write(const QString &secret) override
    {
        std::lock_guard lock(m_mutex);
        if (m_behaviour != Behaviour::Working)
            return false;
        m_entry = secret;
        return true;
    }

    void remove() override
    {
        std::lock_guard lock(m_mutex);
        // Otherwise the entry stays and the caller is not told; entry() shows it.
        if (m_behaviour == Behaviour::Working)
            m_entry.reset();
    }

    std::optional<QString> entry() const
    {
        std::lock_guard lock(m_mutex);
        return m_entry;
    }

    void setEntry(std::optional<QString> entry)
    {
        std::lock_guard lock(m_mutex);
        m_entry = std::move(entry);
    }

    void setBehaviour(Behaviour behaviour)
    {
        std::lock_guard lock(m_mutex);
        m_behaviour = behaviour;
    }

private:
    mutable std::mutex m_mutex;
    std::optional<QString> m_entry;
    Behaviour m_behaviour = Behaviour::Working;
};
