#pragma once

#include "state/ChatState.h"
#include "state/TimelineEntry.h"
#include "state/ZoneDays.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <optional>

// One conversation's timeline (see timeline()), brought up to each new chat state by
// what changed in it: a message arriving at the end adds its row and touches at most
// the one before it, a receipt touches the rows whose state it moves, and a change
// elsewhere costs one look at each row. What it does not follow change by change (a
// new conversation, zone, user or read position, rows going back to a day already
// shown, a client identifier used twice) it builds anew.
class TimelineBuilder
{
public:
    // What one update did to the entries, in the terms of a list model: runs of the
    // entries before that went, then runs of the entries now that came, then the kept
    // entries now whose content changed; each ascending.
    struct Changes {
        struct Run {
            qsizetype first = 0;
            qsizetype count = 0;

            friend bool operator==(const Run &, const Run &) = default;
        };

        // Built anew: any entry may differ, and the lists are empty.
        bool rebuilt = false;
        QList<Run> removed;
        QList<Run> inserted;
        QList<qsizetype> changed;

        bool isEmpty() const { return !rebuilt && removed.isEmpty() && inserted.isEmpty() && changed.isEmpty(); }
    };

    const QList<TimelineEntry> &entries() const { return m_entries; }

    // Takes timeline()'s arguments; the entries are then what it returns for them.
    Changes update(const ChatState &state, const QString &conversationID, std::optional<qint64> lastReadSeq,
                   const QDateTime &now, const QTimeZone &zone, std::optional<qsizetype> shownMessages = std::nullopt);

private:
    struct Context {
        QString conversationID;
        std::optional<qint64> lastReadSeq;
        QTimeZone zone;
        std::optional<QString> myID;

        friend bool operator==(const Context &, const Context &) = default;
    };

    Changes rebuild(const ChatState &state, const Context &context, const QDateTime &now,
                    std::optional<qsizetype> shownMessages);
    std::optional<Changes> follow(const ChatState &state, const QDateTime &now, std::optional<qsizetype> shownMessages);
    const QList<QString> &participants(const ChatState &state);

    Context m_context;
    // Every row's id is its client identifier, each day has one separator, and the
    // stored rows come in seq order: what an update can keep so.
    bool m_regular = false;
    QList<TimelineEntry> m_entries;
    QSet<QString> m_ids; // of the message rows
    ZoneDays m_days;

    // What ChatState::otherParticipants() reads, and what it answered.
    struct Membership {
        QMap<QString, User> users;
        std::optional<User> me;
        bool hasConversation = false;
        ConversationKind kind = ConversationKind::Direct;
        std::optional<QString> clientID;
        std::optional<QList<QString>> memberIDs;

        Membership() = default;
        Membership(const ChatState &state, const QString &conversationID);
        bool isSharedWith(const Membership &other) const;
    };
    Membership m_membership;
    QList<QString> m_participants;
};
