/*
 * Answers from the fields a test sets; showMainWindow counts every call, even when the window is
 * shown already, and leaves the state at Shown.
 */
#pragma once

#include "platform/MainWindowHost.h"

// The desktop's windows as a test sets them.
class FakeWindowHost final : public MainWindowHost
{
public:
    bool active = true;
    WindowState state = WindowState::Shown;
    int shown = 0;

    bool isApplicationActive() const override { return active; }
    WindowState mainWindowState() const override { return state; }
    void showMainWindow() override
    {
        ++shown;
        state = WindowState::Shown;
    }
};
