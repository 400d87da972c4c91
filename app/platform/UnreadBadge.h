#pragma once

#include <QtGlobal>

// The unread total on the program's launcher icon.
class UnreadBadge
{
public:
    virtual ~UnreadBadge() = default;
    // 0 hides the badge.
    virtual void setCount(qint64 count) = 0;
};
