/*
 * Keeps the entries of one conversation's timeline between updates and reports what changed.
 * update tries follow, which pairs the rows now with the rows before and touches only what
 * differs; where that is impossible, rebuild calls timeline afresh. follow gives up only before it
 * has altered m_entries or m_ids, so falling back is possible at each of its exits. It depends on
 * what rebuild establishes: m_context, m_days, the set of row ids and m_regular, which says
 * whether the entries are simple enough to be followed.
 */
#include "state/TimelineBuilder.h"

#include "state/Timeline.h"
#include "state/TimelineLayout.h"
#include "state/TimelineRowMaker.h"
#include "support/EqualText.h"

#include <algorithm>
#include <vector>

namespace {

// Sending and Failed belong to outbox entries; the other states belong to stored messages.
bool isStored(const TimelineMessage &row)
{
    const Delivery::State state = row.delivery.state();
    return state != Delivery::State::Sending && state != Delivery::State::Failed;
}

// A row made now, or one made before, and where it stood then.
struct Source {
    const ChatMessage *message = nullptr; // else an outbox entry
    const PendingMessage *entry = nullptr;
    qsizetype before = -1; // index among the rows before; -1: a row that comes
    qsizetype made = -1;   // index among the rows made now; -1: the row before stays
};

void addTo(QList<TimelineBuilder::Changes::Run> &runs, qsizetype first, qsizetype count)
{
    if (count <= 0)
        return;
    // Joins a run that continues the last one: {3, 1} followed by 4, 2 becomes {3, 3}. This needs
    // callers to add positions in ascending order.
    if (!runs.isEmpty() && runs.constLast().first + runs.constLast().count == first)
        runs.last().count += count;
    else
        runs.append({first, count});
}

} // namespace

// Holds everything otherParticipants reads. If that method comes to depend on more, it belongs
// here too, or participants would return an outdated list.
TimelineBuilder::Membership::Membership(const ChatState &state, const QString &conversationID)
    : users(state.users)
    , me(state.me)
{
    const auto conversation = state.conversations.constFind(conversationID);
    hasConversation = conversation != state.conversations.cend();
    if (hasConversation) {
        kind = conversation->kind;
        clientID = conversation->clientID;
        memberIDs = conversation->memberIDs;
    }
}

bool TimelineBuilder::Membership::isSharedWith(const Membership &other) const
{
    // Compares the storage of users, not its contents. The copy held here shares that storage, so
    // a write to the state's users detaches them and shows up as a difference. Equal contents in
    // separate storage merely cost a recomputation.
    return users.isSharedWith(other.users) && me == other.me && hasConversation == other.hasConversation
        && kind == other.kind && clientID == other.clientID && memberIDs == other.memberIDs;
}

const QList<QString> &TimelineBuilder::participants(const ChatState &state)
{
    // The conversation's id need not be compared: two conversations with equal membership have the
    // same participants.
    Membership membership(state, m_context.conversationID);
    if (!membership.isSharedWith(m_membership)) {
        m_participants = state.otherParticipants(m_context.conversationID);
        m_membership = std::move(membership);
    }
    return m_participants;
}

TimelineBuilder::Changes TimelineBuilder::update(const ChatState &state, const QString &conversationID,
                                                 std::optional<qint64> lastReadSeq, const QDateTime &now,
                                                 const QTimeZone &zone, std::optional<qsizetype> shownMessages)
{
    // A change in any of these leads to a rebuild. `now` and shownMessages are left out because
    // follow copes with new values of both.
    const Context context{conversationID, lastReadSeq, zone,
                          state.me ? std::optional(state.me->id) : std::optional<QString>()};
    if (m_regular && context == m_context) {
        if (std::optional<Changes> changes = follow(state, now, shownMessages))
            return *std::move(changes);
    }
    return rebuild(state, context, now, shownMessages);
}

TimelineBuilder::Changes TimelineBuilder::rebuild(const ChatState &state, const Context &context,
                                                  const QDateTime &now, std::optional<qsizetype> shownMessages)
{
    if (context.zone != m_days.zone())
        m_days = ZoneDays(context.zone);
    m_context = context;
    m_entries = timeline(state, context.conversationID, context.lastReadSeq, now, context.zone, shownMessages);
    // Called for its effect on the cached list, and only after m_context is set, since it reads
    // the conversation's id from there.
    participants(state);

    // Regular means that follow can identify rows and separators: each day has one separator, each
    // row's id is its plain client identifier, and stored seqs rise strictly. A row that timeline
    // had to name "a-2" because "a" was in use makes the entries irregular, and the next update
    // rebuilds again.
    m_regular = true;
    m_ids.clear();
    std::optional<qint64> lastSeq;
    for (const TimelineEntry &entry : std::as_const(m_entries)) {
        if (const TimelineEntry::Day *day = entry.asDay()) {
            m_regular = m_regular && day->occurrence == 1;
        } else if (const TimelineMessage *row = entry.asMessage()) {
            m_regular = m_regular && row->id == row->clientID && !TimelineEntry::mayNameSeparator(row->id);
            if (isStored(*row)) {
                m_regular = m_regular && (!lastSeq || row->seq > *lastSeq);
                lastSeq = row->seq;
            }
            m_ids.insert(row->id);
        }
    }
    if (!m_regular)
        m_ids.clear();
    Changes changes;
    changes.rebuilt = true;
    return changes;
}

// Pairs each row now with the row it was before, makes only the rows that came or
// changed, lays all of them out again (a pass of comparisons), and changes the entries
// where they differ. Nothing, and nothing changed, when the rows cannot be followed so.
std::optional<TimelineBuilder::Changes> TimelineBuilder::follow(const ChatState &state, const QDateTime &now,
                                                                std::optional<qsizetype> shownMessages)
{
    const TimelineRowMaker maker(state, m_context.conversationID, participants(state), now);
    const QString myID = m_context.myID.value_or(QString());

    // The rows before: the stored ones in seq order, then the outbox entries.
    std::vector<qsizetype> rowsBefore; // their entries
    rowsBefore.reserve(size_t(m_entries.size()));
    qsizetype storedBefore = 0;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (const TimelineMessage *row = m_entries.at(i).asMessage()) {
            rowsBefore.push_back(i);
            storedBefore += isStored(*row);
        }
    }
    // References into m_entries, valid only until the changes are applied at the end.
    const auto rowBefore = [&](qsizetype index) -> const TimelineMessage & {
        return *m_entries.at(rowsBefore[size_t(index)]).asMessage();
    };

    // The rows now, each paired with its row before where there is one: stored rows
    // by seq, outbox entries and the stored messages that confirm them by client
    // identifier.
    static const QList<ChatMessage> none;
    const auto run = state.messages.constFind(m_context.conversationID);
    const QList<ChatMessage> &cached = run == state.messages.cend() ? none : *run;
    // With 50 cached messages and 20 shown, rows start at index 30. A negative number shows none,
    // one above 50 shows all.
    const qsizetype first =
        shownMessages ? cached.size() - std::clamp(*shownMessages, qsizetype(0), cached.size()) : 0;
    std::vector<Source> sources;
    sources.reserve(size_t(cached.size() - first + 4));
    qsizetype before = 0;
    for (qsizetype i = first; i < cached.size(); ++i) {
        const ChatMessage &message = cached.at(i);
        // The walk below goes through two ascending lists side by side and would miss pairs if
        // seqs did not rise.
        if (i > first && message.seq <= cached.at(i - 1).seq)
            return std::nullopt;
        // Rows before that are passed over here have gone. With seqs 4, 5, 6 before and 5, 6, 7
        // now, 4 is skipped, 5 and 6 are paired, and 7 comes as a new row.
        while (before < storedBefore && rowBefore(before).seq < message.seq)
            ++before;
        Source source{&message};
        if (before < storedBefore && rowBefore(before).seq == message.seq) {
            const TimelineMessage &row = rowBefore(before);
            // The same seq with another author or client identifier is another message: the old
            // row goes and a new one comes.
            if (equalText(row.clientID, message.clientID) && equalText(row.authorID, message.authorID))
                source.before = before;
            ++before;
        }
        sources.push_back(source);
    }
    const qsizetype storedNow = qsizetype(sources.size());
    for (const PendingMessage &entry : state.outbox) {
        if (entry.conversationID == m_context.conversationID)
            sources.push_back({nullptr, &entry});
    }
    // An outbox row before can be paired only once, even if several sources carry its identifier.
    std::vector<bool> taken(rowsBefore.size() - size_t(storedBefore), false);
    for (qsizetype i = 0; i < qsizetype(sources.size()); ++i) {
        Source &source = sources[size_t(i)];
        // Only the user's own stored message can confirm an outbox entry; the same identifier from
        // someone else is a coincidence.
        if (source.before >= 0 || (i < storedNow && !(state.me && equalText(source.message->authorID, myID))))
            continue;
        const QString &clientID = i < storedNow ? source.message->clientID : source.entry->clientID;
        // A stored message that confirms an entry takes over its row, which then changes in place.
        // Stored sources come first, so if the entry is still in the outbox as well, it finds the
        // row taken, counts as coming, and its identifier clashes below, which leads to a rebuild.
        for (qsizetype k = storedBefore; k < qsizetype(rowsBefore.size()); ++k) {
            if (!taken[size_t(k - storedBefore)] && rowBefore(k).clientID == clientID) {
                taken[size_t(k - storedBefore)] = true;
                source.before = k;
                break;
            }
        }
    }
    // A pair out of order would need a move.
    qsizetype lastPaired = -1;
    for (const Source &source : sources) {
        if (source.before < 0)
            continue;
        // If entries a and b stood at rows 5 and 6 and b is stored first, the sources pair with 6
        // and then 5, and the update is left to rebuild.
        if (source.before <= lastPaired)
            return std::nullopt;
        lastPaired = source.before;
    }

    // Only rows that came or changed are made. A row that comes needs an id no other
    // row keeps.
    std::vector<bool> kept(rowsBefore.size(), false);
    for (const Source &source : sources) {
        if (source.before >= 0)
            kept[size_t(source.before)] = true;
    }
    const auto keptWith = [&](const QString &id) {
        for (qsizetype k = 0; k < qsizetype(rowsBefore.size()); ++k) {
            if (kept[size_t(k)] && rowBefore(k).id == id)
                return true;
        }
        return false;
    };
    std::vector<bool> remake(sources.size(), false);
    qsizetype making = 0;
    QSet<QString> comingIDs;
    for (qsizetype i = 0; i < qsizetype(sources.size()); ++i) {
        const Source &source = sources[size_t(i)];
        const QString &clientID = i < storedNow ? source.message->clientID : source.entry->clientID;
        if (source.before < 0) {
            // The set rules out most clashes cheaply; the scan runs only on a hit, since an id
            // whose row is going is free again. Clashes are left to timeline, which adds suffixes.
            if (TimelineEntry::mayNameSeparator(clientID) || (m_ids.contains(clientID) && keptWith(clientID))
                || comingIDs.contains(clientID))
                return std::nullopt;
            comingIDs.insert(clientID);
        }
        const bool current = source.before >= 0
            && (i < storedNow ? maker.isCurrent(rowBefore(source.before), *source.message)
                              : maker.isCurrent(rowBefore(source.before), *source.entry));
        remake[size_t(i)] = !current;
        making += !current;
    }
    std::vector<TimelineMessage> made;
    // The exact count matters: `order` takes pointers into `made` while it is being filled, and
    // growing the vector would invalidate them.
    made.reserve(size_t(making));
    std::vector<const TimelineMessage *> order;
    order.reserve(sources.size());
    for (qsizetype i = 0; i < qsizetype(sources.size()); ++i) {
        Source &source = sources[size_t(i)];
        if (remake[size_t(i)]) {
            source.made = qsizetype(made.size());
            made.push_back(i < storedNow ? maker.row(*source.message) : maker.row(*source.entry));
        }
        // Points either at a new row or at the unchanged one inside m_entries, so m_entries must
        // stay as it is until the layout has been compared.
        order.push_back(source.made >= 0 ? &made[size_t(source.made)] : &rowBefore(source.before));
    }

    const TimelineLayout layout = TimelineLayout::of(order, m_context.lastReadSeq, m_days);
    for (size_t i = 1; i < layout.rows.size(); ++i) {
        // When days go back, one day can start twice, and its separators differ only in their
        // occurrence, which is counted by timeline and not here.
        if (layout.rows[i].day < layout.rows[i - 1].day)
            return std::nullopt;
    }

    // The changes: each separator is sought among the entries before that stand
    // between the same kept rows; entries before that are not met again went.
    Changes changes;
    const qsizetype countBefore = m_entries.size();
    // For each source, the entry index of the nearest kept row at or after it, or countBefore if
    // none follows. If only the middle one of three sources is kept, at entry 4, the ends are 4, 4
    // and countBefore.
    std::vector<qsizetype> segmentEnd(sources.size() + 1, countBefore);
    for (qsizetype i = qsizetype(sources.size()) - 1; i >= 0; --i) {
        const Source &source = sources[size_t(i)];
        segmentEnd[size_t(i)] = source.before >= 0 ? rowsBefore[size_t(source.before)] : segmentEnd[size_t(i) + 1];
    }
    QList<TimelineEntry> coming;
    std::vector<std::pair<qsizetype, TimelineEntry>> separatorsChanged;
    std::vector<std::pair<qsizetype, qsizetype>> rowsChanged; // at, source
    // `at` counts in the list as it will be and `next` in the list as it was. Inserted and changed
    // positions use the former, removed positions the latter.
    qsizetype at = 0;   // in the entries now
    qsizetype next = 0; // the first entry before not yet dealt with
    const auto come = [&](TimelineEntry &&entry) {
        addTo(changes.inserted, at++, 1);
        coming.append(std::move(entry));
    };
    // Reuses a separator only from the stretch before the next kept row, so that it never has to
    // cross one. Entries skipped on the way to it have gone. An unread separator matches by kind
    // alone, so a count going from 3 to 4 is reported as a change, not as a removal and an
    // insertion.
    const auto place = [&](TimelineEntry &&separator, qsizetype end) {
        for (qsizetype candidate = next; candidate < end; ++candidate) {
            const TimelineEntry &before = m_entries.at(candidate);
            if (before.kind() != separator.kind()
                || (separator.asDay() && before.asDay()->start != separator.asDay()->start))
                continue;
            addTo(changes.removed, next, candidate - next);
            next = candidate + 1;
            if (!(before == separator)) {
                changes.changed.append(at);
                separatorsChanged.emplace_back(at, std::move(separator));
            }
            ++at;
            return;
        }
        come(std::move(separator));
    };
    for (qsizetype i = 0; i < qsizetype(sources.size()); ++i) {
        const Source &source = sources[size_t(i)];
        const TimelineLayout::Row &placed = layout.rows[size_t(i)];
        if (placed.startsDay)
            place(TimelineEntry::day(m_days.startOf(placed.day)), segmentEnd[size_t(i)]);
        if (i == layout.firstUnread)
            place(TimelineEntry::unread(layout.unreadCount), segmentEnd[size_t(i)]);
        if (source.before < 0) {
            // A source without a row before is never current, so its row has been made.
            TimelineMessage &row = made[size_t(source.made)];
            layout.applyTo(row, i);
            come(TimelineEntry::message(std::move(row)));
            continue;
        }
        const qsizetype kept = rowsBefore[size_t(source.before)];
        // Whatever lies between the last entry dealt with and this kept row was not met again.
        addTo(changes.removed, next, kept - next);
        next = kept + 1;
        // A row can change without being remade, when new neighbours alter its layout.
        if (source.made >= 0 || !layout.isLaidOut(*order[size_t(i)], i)) {
            changes.changed.append(at);
            // Only noted here: writing now would put a new position into a list that still has the
            // old ones.
            rowsChanged.emplace_back(at, i);
        }
        ++at;
    }
    addTo(changes.removed, next, countBefore - next);

    // Applied in place: most changes are at either end, where a list grows and
    // shrinks without moving what it holds.
    for (auto run = changes.removed.crbegin(); run != changes.removed.crend(); ++run) {
        for (qsizetype gone = run->first; gone < run->first + run->count; ++gone) {
            // Ids that go are taken out before ids that come are put in, so one passed from an old
            // row to a new one remains in the set.
            if (const TimelineMessage *row = m_entries.at(gone).asMessage())
                m_ids.remove(row->id);
        }
        // Runs are taken from the back, so the positions of those still to be removed hold: of {1,
        // 2} and {5, 1}, the one at 5 goes first.
        m_entries.remove(run->first, run->count);
    }
    qsizetype comingAt = 0;
    // Ascending, so everything in front of a position is already in its final place. `coming` was
    // filled in the same order, and one counter runs through it across the runs.
    for (const Changes::Run &run : std::as_const(changes.inserted)) {
        for (qsizetype place = run.first; place < run.first + run.count; ++place) {
            TimelineEntry &entry = coming[comingAt++];
            if (const TimelineMessage *row = entry.asMessage())
                m_ids.insert(row->id);
            m_entries.insert(place, std::move(entry));
        }
    }
    for (auto &[place, separator] : separatorsChanged)
        m_entries[place] = std::move(separator);
    // These positions refer to the finished list and are valid only after the removals and
    // insertions.
    for (const auto &[place, index] : rowsChanged) {
        TimelineEntry &entry = m_entries[place];
        const Source &source = sources[size_t(index)];
        if (source.made >= 0)
            entry.payload = std::move(made[size_t(source.made)]);
        // Needed for remade rows as well, as the maker's row has not had this layout applied.
        layout.applyTo(std::get<TimelineMessage>(entry.payload), index);
    }
    return changes;
}
