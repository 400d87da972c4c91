#pragma once

#include "platform/LoginItem.h"

#include <QList>

// A desktop's login item as the test sets it: what it reports, whether it accepts a
// change, and every change it was asked for.
class FakeLoginItem final : public LoginItem
{
public:
    Status current = Status::NotRegistered;
    bool refuses = false;
    // When set, an accepted registration leaves the item waiting for approval.
    bool needsApproval = false;
    QList<bool> requests;

    Status status() const override { return current; }
    bool setEnabled(bool enabled) override
    {
        requests.append(enabled);
        if (refuses)
            return false;
        current = !enabled ? Status::NotRegistered : needsApproval ? Status::RequiresApproval : Status::Enabled;
        return true;
    }
};
