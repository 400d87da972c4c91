#pragma once

#include "state/TimelineMessage.h"

#include <QDateTime>
#include <QString>

#include <variant>

// One entry of a conversation timeline: a day separator, the unread separator or a
// message row. Every entry of one timeline has an id of its own.
struct TimelineEntry {
    enum class Kind { Day, Unread, Message };

    struct Day {
        QDateTime start; // start of the calendar day, UTC
        // Counts the separators of this day so far: above 1 only when the rows go
        // back to a day already shown (clock skew, an outbox entry older than the
        // stored messages), which would otherwise repeat an id.
        int occurrence = 1;

        friend bool operator==(const Day &, const Day &) = default;
    };
    struct Unread {
        qint64 count = 0;

        friend bool operator==(const Unread &, const Unread &) = default;
    };

    std::variant<Day, Unread, TimelineMessage> payload;

    static TimelineEntry day(const QDateTime &start, int occurrence = 1) { return {Day{start, occurrence}}; }
    static TimelineEntry unread(qint64 count) { return {Unread{count}}; }
    static TimelineEntry message(const TimelineMessage &message) { return {message}; }

    Kind kind() const { return Kind(payload.index()); }
    const Day *asDay() const { return std::get_if<Day>(&payload); }
    const Unread *asUnread() const { return std::get_if<Unread>(&payload); }
    const TimelineMessage *asMessage() const { return std::get_if<TimelineMessage>(&payload); }

    // "giorno-" and the day's start in whole seconds since 1970 (cut toward zero),
    // "non-letti", or the message row's id.
    QString id() const;
    // Whether a separator could have this id.
    static bool mayNameSeparator(const QString &id);

    friend bool operator==(const TimelineEntry &, const TimelineEntry &) = default;
};
