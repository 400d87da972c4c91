#pragma once

#include "state/TimelineMessage.h"
#include "state/ZoneDays.h"

#include <QDate>

#include <optional>
#include <vector>

// Where the separators of a timeline stand and how its message rows group, worked
// out from the rows in order (stored messages, then outbox entries).
struct TimelineLayout {
    struct Row {
        QDate day;
        bool startsDay = false;
        bool showsAuthor = false;
        bool continues = false;
        bool showsStatus = false;
    };

    std::vector<Row> rows;
    qsizetype firstUnread = -1; // the row the unread separator stands before; -1: none
    qint64 unreadCount = 0;

    // The unread separator stands before the first message of another user after
    // `lastReadSeq` (none when it is absent).
    static TimelineLayout of(const std::vector<const TimelineMessage *> &rows, std::optional<qint64> lastReadSeq,
                             ZoneDays &days);
    // Whether the row at `index` has the layout's flags, and gives them to it.
    bool isLaidOut(const TimelineMessage &row, qsizetype index) const;
    void applyTo(TimelineMessage &row, qsizetype index) const;
};
