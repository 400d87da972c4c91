#pragma once

#include <mutex>

// A boolean that is set once and stays set; shared by reference between tasks.
class Flag
{
public:
    void set()
    {
        std::lock_guard lock(m_mutex);
        m_value = true;
    }

    bool isSet() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }

private:
    mutable std::mutex m_mutex;
    bool m_value = false;
};
