#include "state/TimelineLayout.h"

#include "state/Timeline.h"
#include "support/EqualText.h"

namespace {

// A negative difference counts as less, so a row dated before its predecessor joins it.
bool isWithinGroupingWindow(const QDateTime &earlier, const QDateTime &later)
{
    using std::chrono::milliseconds;
    return earlier.msecsTo(later) < milliseconds(timelineGroupingWindow).count();
}

bool isStoredState(const Delivery &delivery)
{
    const auto state = delivery.state();
    return state == Delivery::State::Sent || state == Delivery::State::Delivered || state == Delivery::State::Read;
}

} // namespace

TimelineLayout TimelineLayout::of(const std::vector<const TimelineMessage *> &rows, std::optional<qint64> lastReadSeq,
                                  ZoneDays &days)
{
    const qsizetype count = qsizetype(rows.size());
    TimelineLayout layout;
    layout.rows.resize(rows.size());

    if (lastReadSeq) {
        for (qsizetype i = 0; i < count; ++i) {
            const TimelineMessage &row = *rows[i];
            if (layout.firstUnread < 0 && !row.isMine && row.seq > *lastReadSeq)
                layout.firstUnread = i;
            if (layout.firstUnread >= 0 && !row.isMine && row.seq > 0)
                ++layout.unreadCount;
        }
    }

    // Outbox entries always show their state; of the stored messages only the newest
    // own one does, and only while no newer own message is still being sent.
    bool newerSending = false;
    for (qsizetype i = count - 1; i >= 0; --i) {
        const TimelineMessage &row = *rows[i];
        if (!row.isMine)
            continue;
        if (isStoredState(row.delivery)) {
            layout.rows[i].showsStatus = !newerSending;
            break;
        }
        layout.rows[i].showsStatus = true;
        newerSending = newerSending || row.delivery.state() == Delivery::State::Sending;
    }

    for (qsizetype i = 0; i < count; ++i)
        layout.rows[i].day = days.dayOf(rows[i]->date);

    for (qsizetype i = 0; i < count; ++i) {
        const TimelineMessage &row = *rows[i];
        Row &placed = layout.rows[i];
        placed.startsDay = i == 0 || layout.rows[i - 1].day != placed.day;
        if (!row.isMine) {
            placed.showsAuthor = placed.startsDay || i == layout.firstUnread
                || !equalText(rows[i - 1]->authorID, row.authorID)
                || !isWithinGroupingWindow(rows[i - 1]->date, row.date);
        }
        if (i + 1 < count) {
            const TimelineMessage &next = *rows[i + 1];
            placed.continues = layout.rows[i + 1].day == placed.day && equalText(next.authorID, row.authorID)
                && isWithinGroupingWindow(row.date, next.date) && i + 1 != layout.firstUnread;
        }
    }
    return layout;
}

bool TimelineLayout::isLaidOut(const TimelineMessage &row, qsizetype index) const
{
    const Row &placed = rows[size_t(index)];
    return row.showsAuthor == placed.showsAuthor && row.continues == placed.continues
        && row.showsStatus == placed.showsStatus;
}

void TimelineLayout::applyTo(TimelineMessage &row, qsizetype index) const
{
    const Row &placed = rows[size_t(index)];
    row.showsAuthor = placed.showsAuthor;
    row.continues = placed.continues;
    row.showsStatus = placed.showsStatus;
}
