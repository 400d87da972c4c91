#pragma once

// A credential vault whose reads wait until the test lets them go. A read holds up the
// store's queue behind it, as a slow disk or keyring would.

#include "store/CredentialVault.h"

#include <condition_variable>
#include <mutex>

class HeldCredentialVault final : public CredentialVault
{
public:
    Reading read() override
    {
        std::unique_lock lock(m_mutex);
        ++m_readers;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_released; });
        return {Outcome::Found, QStringLiteral("token")};
    }
    bool write(const QString &) override { return true; }
    void remove() override {}

    // Returns once a read has begun and waits.
    void awaitReader()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_readers > 0; });
    }

    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_readers = 0;
    bool m_released = false;
};
