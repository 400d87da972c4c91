#pragma once

#include <mutex>
#include <utility>

// Runs the action of the first call only. Unlike std::call_once, later callers never
// wait for that action, and an action that throws is not tried again.
class Once
{
public:
    template<class F>
    void run(F action)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_done)
                return;
            m_done = true;
        }
        // Outside the lock, so the action may call run() again without deadlock.
        std::move(action)();
    }

private:
    std::mutex m_mutex;
    bool m_done = false;
};
