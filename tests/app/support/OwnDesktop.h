#pragma once

#include <sys/types.h>

// A desktop of the test's own for the parts of Qt that exist only on a real display,
// such as its D-Bus tray: an X server (Xvfb) and a session bus, started before the
// application and named in its environment (with the xcb platform), and ended by
// their process ids.
class OwnDesktop
{
public:
    OwnDesktop();
    ~OwnDesktop();
    OwnDesktop(const OwnDesktop &) = delete;
    OwnDesktop &operator=(const OwnDesktop &) = delete;

    bool isRunning() const { return m_display > 0 && m_bus > 0; }

private:
    pid_t m_display = -1;
    pid_t m_bus = -1;
};
