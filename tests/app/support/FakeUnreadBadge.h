#pragma once

#include "platform/UnreadBadge.h"

#include <QList>

// Keeps every count the badge was set to.
class FakeUnreadBadge final : public UnreadBadge
{
public:
    QList<qint64> counts;

    void setCount(qint64 count) override { counts.append(count); }
};
