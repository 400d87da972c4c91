/*
 * Turns one conversation's chat state into list rows, newest first, while the timeline builder
 * keeps its entries oldest first. A change reaches rebuild, then showState, which updates the
 * builder and either carries its changes over one by one (follow) or makes all rows and matches
 * them to the old ones by key (makeRows, apply). Rows hold what depends on people and the day;
 * rich text, times and spoken text are made when first read and kept in the row. m_window limits
 * how many cached messages have rows, and two timers rebuild when time alone changes what is
 * shown.
 */
#include "controllers/TimelineModel.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"
#include "text/DateLabels.h"
#include "text/FailureText.h"
#include "text/MessageText.h"
#include "text/PersonName.h"
#include "text/SpokenMessage.h"
#include "theme/DeliveryState.h"
#include "wire/WireProtocol.h"

#include <QSet>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The least time between two lookups of the system's time zone; builds that follow each other
// faster reuse the zone found.
constexpr std::chrono::seconds zoneLookupInterval{1};

// Without a known own user myID is empty, and the first test keeps an empty userID from being
// taken for "Tu".
QString nameOf(const ChatState &state, const QString &userID, const QString &myID)
{
    return !myID.isEmpty() && userID == myID ? u"Tu"_s : state.name(userID);
}

// Names follow the order of the reaction's userIDs, with "Tu" in the user's own place. The same
// joined text serves the visible names and, after the emoji and a colon, the accessible name.
QVariantList reactionsOf(const TimelineMessage &message, const ChatState &state, const QString &myID)
{
    QVariantList reactions;
    for (const Reaction &reaction : message.reactions) {
        QStringList names;
        for (const QString &userID : reaction.userIDs)
            names.append(nameOf(state, userID, myID));
        const QString joined = names.join(u", "_s);
        reactions.append(QVariantMap{
            {u"emoji"_s, reaction.emoji},
            {u"count"_s, int(reaction.userIDs.size())},
            {u"names"_s, joined},
            {u"isOwn"_s, !myID.isEmpty() && reaction.userIDs.contains(myID)},
            {u"accessibleName"_s, reaction.emoji + u": "_s + joined},
        });
    }
    return reactions;
}

// Returns the first reaction that lists the user, or an empty text when there is none.
QString myReactionOf(const TimelineMessage &message, const QString &myID)
{
    if (myID.isEmpty())
        return {};
    for (const Reaction &reaction : message.reactions) {
        if (reaction.userIDs.contains(myID))
            return reaction.emoji;
    }
    return {};
}

// The links of a message as its bubble shows them: each with its text, the address it
// opens, and where it starts and ends in the bubble's rich text.
QVariantList linksOf(const TimelineMessage &message)
{
    QVariantList links;
    if (message.isDeleted)
        return links;
    for (const TextLink &link : findLinks(message.text)) {
        // link.start and link.end count in the plain text, so they can cut the link's text
        // directly; the positions for the bubble have to be translated into its rich text first.
        links.append(QVariantMap{
            {u"text"_s, message.text.mid(link.start, link.end - link.start)},
            {u"url"_s, link.target},
            {u"start"_s, annotatedPosition(message.text, link.start)},
            {u"end"_s, annotatedPosition(message.text, link.end)},
        });
    }
    return links;
}

// The author line: the name, with the firm's name after staff members for a client.
QString authorLine(const ChatState &state, const QString &authorID)
{
    const QString name = state.name(authorID);
    // With no known own user the viewer counts as a client, so staff authors get the firm's name.
    // An unknown author or an empty organization leaves the bare name.
    const bool viewerIsStaff = state.me && state.me->role == ::Role::Staff;
    const auto author = state.users.constFind(authorID);
    if (!viewerIsStaff && author != state.users.cend() && author->role == ::Role::Staff && !state.organization.isEmpty())
        return name + u" · "_s + state.organization;
    return name;
}

} // namespace

// Leaves out the key, which apply has compared already, and the texts made on reading, which
// follow from the fields here and the model's style. A new field taken from the state belongs in
// this list, or apply would keep the old row when nothing else differs.
bool TimelineModel::Row::sameContent(const Row &other) const
{
    return entry == other.entry && dayLabel == other.dayLabel && authorName == other.authorName
           && speaker == other.speaker && quoteAuthor == other.quoteAuthor && quoteIsMine == other.quoteIsMine
           && reservesAvatar == other.reservesAvatar && avatar == other.avatar
           && reactions == other.reactions && myReaction == other.myReaction;
}

TimelineModel::TimelineModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(&m_current, &CurrentSession::changed, this, &TimelineModel::rebuild);
    connect(&m_current, &CurrentSession::loadingHistoryChanged, this, &TimelineModel::loadingChanged);
    connect(&m_midnight, &QTimer::timeout, this, &TimelineModel::rebuild);
    connect(&m_changesClose, &QTimer::timeout, this, &TimelineModel::rebuild);
}

TimelineModel::~TimelineModel() = default;

void TimelineModel::setModel(AppModel *model)
{
    if (m_current.setModel(model))
        Q_EMIT modelChanged();
}

void TimelineModel::setConversationID(const QString &conversationID)
{
    if (m_conversationID == conversationID)
        return;
    m_conversationID = conversationID;
    // The next lastSeq belongs to another conversation and must not be compared with this one:
    // going from 40 to 90 would otherwise report messages 41 to 90 as just arrived.
    m_lastSeqKnown = false;
    Q_EMIT conversationIDChanged();
    rebuild();
}

void TimelineModel::setHighlight(const QString &highlight)
{
    if (m_highlight == highlight)
        return;
    m_highlight = highlight;
    Q_EMIT highlightChanged();
    // The highlight touches nothing but the rich text, so the rows stay and only that text is made
    // again.
    refreshRichText();
}

void TimelineModel::setLinkColor(const QColor &color)
{
    if (m_linkColor == color)
        return;
    m_linkColor = color;
    Q_EMIT colorsChanged();
    refreshRichText();
}

void TimelineModel::setHighlightColor(const QColor &color)
{
    if (m_highlightColor == color)
        return;
    m_highlightColor = color;
    Q_EMIT colorsChanged();
    refreshRichText();
}

void TimelineModel::setTextPixelSize(int pixelSize)
{
    if (m_textPixelSize == pixelSize)
        return;
    m_textPixelSize = pixelSize;
    Q_EMIT textPixelSizeChanged();
    refreshRichText();
}

void TimelineModel::setSeenSeq(qint64 seq)
{
    if (m_seenSeq == seq)
        return;
    m_seenSeq = seq;
    Q_EMIT seenSeqChanged();
    // newCount counts from this value, so its result can change although no row does.
    Q_EMIT contentChanged();
}

// QML calls this after setting the object's initial properties. Earlier calls of rebuild return
// without doing anything, so this one makes the first rows.
void TimelineModel::componentComplete()
{
    m_complete = true;
    rebuild();
}

void TimelineModel::rebuild()
{
    // Until QML has set every property, a build would fix the unread divider too early.
    if (!m_complete)
        return;
    static const ChatState empty;
    const ChatState &state = session() ? session()->state() : empty;
    // The divider's place is taken once, at the first build with a session, even if nothing is
    // unread then. Reading moves the read marker on, and a divider that followed it would slip
    // away from the user.
    if (!m_unreadFixed && session()) {
        m_unreadFixed = true;
        if (state.unreadCount(m_conversationID) > 0) {
            // The marker is the last message read: at 40, the unread part starts with the first
            // seq above 40.
            m_unreadAfter = state.readMarker(m_conversationID);
            Q_EMIT unreadAfterChanged();
        }
    }
    showState(state);
}

// Brings rows, timers and signals in line with the state. The rows come first, because the later
// steps search them; the signals come after the fields they speak of are set.
void TimelineModel::showState(const ChatState &state)
{
    // One moment serves the whole pass, so typing names, day labels and timers cannot disagree
    // about the time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QStringList typing;
    for (const User &user : state.typingUsers(m_conversationID, now))
        typing.append(user.name);
    m_typingNames = typing;

    const QTimeZone zone = systemZone();
    const TimelineBuilder::Changes changes =
        m_timeline.update(state, m_conversationID, m_unreadAfter, now, zone, shownMessages(state));
    // The day changes at midnight: until then the one found holds.
    const bool sameDay = zone == m_rowContext.zone && now >= m_dayStart && now < m_nextMidnight;
    // Working out the date in the zone is skipped while the last day found still holds; a clock
    // set back before m_dayStart ends that too.
    RowContext context(state, m_conversationID, sameDay ? m_rowContext.today : now.toTimeZone(zone).date(), zone);
    // Rows contain names, roles and avatars that the timeline's changes do not cover, so a
    // different context means making all of them again.
    if (changes.rebuilt || !context.isSharedWith(m_rowContext)) {
        // Must happen before makeRows, because makeRow reads the locale, zone and group flag from
        // m_rowContext.
        m_rowContext = std::move(context);
        m_dayStart = m_rowContext.today.startOfDay(zone).toUTC();
        // Tomorrow's start is asked for by date and not as 24 hours later, since a day on which
        // the clocks change can last 23 or 25 hours.
        m_nextMidnight = m_rowContext.today.addDays(1).startOfDay(zone).toUTC();
        apply(makeRows(state, now));
    } else {
        follow(changes, state, now);
    }

    // Day labels say "Oggi" and "Ieri".
    m_midnight.aimAt(m_nextMidnight, now);
    aimAtChangesClosing(now);
    const auto conversation = state.conversations.constFind(m_conversationID);
    const qint64 lastSeq = conversation == state.conversations.cend() ? 0 : conversation->lastSeq;
    const bool lastSeqMoved = lastSeq != m_lastSeq;
    // Kept aside because m_lastSeq is overwritten before the arrivals are reported.
    const qint64 lastSeqBefore = m_lastSeq;
    m_lastSeq = lastSeq;
    // Runs after the rows are up to date, since the newest arrival's spoken text is taken from its
    // row. The first number seen for a conversation is a starting point and reports nothing.
    if (m_lastSeqKnown && lastSeq > lastSeqBefore)
        reportArrivals(state, lastSeqBefore);
    m_lastSeqKnown = conversation != state.conversations.cend();
    // Sent on every pass, even when no row changed: typing names and the like have no row of their
    // own to announce them.
    Q_EMIT contentChanged();
    if (lastSeqMoved)
        Q_EMIT lastSeqChanged();
}

// Gathers what rows depend on besides their own entry. The copy of users shares its data with the
// state until one of them is written to, so taking it on every pass costs little.
TimelineModel::RowContext::RowContext(const ChatState &state, const QString &conversationID, QDate today,
                                      const QTimeZone &zone)
    : users(state.users)
    , me(state.me)
    , organization(state.organization)
    , today(today)
    , zone(zone)
{
    const auto conversation = state.conversations.constFind(conversationID);
    group = conversation != state.conversations.cend() && conversation->isGroup();
}

bool TimelineModel::RowContext::isSharedWith(const RowContext &other) const
{
    // isSharedWith compares the data block, not the people in it. Because the kept copy holds on
    // to its block, a write to the state's users has to detach and is noticed here. An equal table
    // in another block merely costs one full pass.
    return users.isSharedWith(other.users) && me == other.me && organization == other.organization
           && group == other.group && today == other.today && zone == other.zone && locale == other.locale;
}

// Makes the row of a day, a message or, in the last branch, the unread divider. The lazily made
// texts stay empty, so replacing a row also discards the old ones.
TimelineModel::Row TimelineModel::makeRow(const TimelineEntry &entry, const ChatState &state,
                                          const QDateTime &now) const
{
    const QString myID = state.me ? state.me->id : QString();
    Row row;
    row.entry = entry;
    if (const TimelineEntry::Day *day = entry.asDay()) {
        row.key = entry.id();
        row.dayLabel = DateLabels::dayLabel(day->start, now, m_rowContext.locale, m_rowContext.zone);
    } else if (const TimelineMessage *message = entry.asMessage()) {
        // Built from author and client identifier and not from the entry's id, so that a key made
        // from a ChatMessage, as in reveal or the search, finds this row.
        row.key = messageKey(*message);
        if (message->showsAuthor)
            row.authorName = authorLine(state, message->authorID);
        // Heard as the author line shows it.
        row.speaker = message->isMine ? nameOf(state, message->authorID, myID) : authorLine(state, message->authorID);
        if (message->quote) {
            row.quoteAuthor = nameOf(state, message->quote->authorID, myID);
            row.quoteIsMine = !myID.isEmpty() && message->quote->authorID == myID;
        }
        if (m_rowContext.group && !message->isMine) {
            // Space is reserved even when the author is not among the known users; the avatar
            // itself then stays empty.
            row.reservesAvatar = true;
            const auto author = state.users.constFind(message->authorID);
            if (author != state.users.cend())
                row.avatar = *author;
        }
        row.reactions = reactionsOf(*message, state, myID);
        row.myReaction = myReactionOf(*message, myID);
    } else {
        row.key = entry.id();
    }
    return row;
}

// Goes through the entries backwards, so row 0 is the newest one. Keys must end up unique, because
// apply finds rows by them.
QList<TimelineModel::Row> TimelineModel::makeRows(const ChatState &state, const QDateTime &now) const
{
    const QList<TimelineEntry> &entries = m_timeline.entries();
    QList<Row> rows;
    rows.reserve(entries.size());
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry)
        rows.append(makeRow(*entry, state, now));
    // A client identifier used twice by one author keeps the oldest row's key
    // stable: the newer row takes a suffix. Rows come newest first here, so the
    // suffix is settled once all keys are known.
    QSet<QString> used;
    used.reserve(rows.size());
    // Counting down goes from the oldest row to the newest. Of three rows with the key "mine:x",
    // the oldest keeps it, the next becomes "mine:x#2" and the newest, finding that taken too,
    // "mine:x#3".
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        Row &row = rows[i];
        if (used.contains(row.key)) {
            const QString base = row.key;
            for (int n = 2; used.contains(row.key); ++n)
                row.key = base + u'#' + QString::number(n);
        }
        used.insert(row.key);
    }
    return rows;
}

// Only a timeline that keeps every client identifier once is followed change by change,
// so the rows that come need no suffix to their keys.
void TimelineModel::follow(const TimelineBuilder::Changes &changes, const ChatState &state, const QDateTime &now)
{
    // Entry e stands in row size - 1 - e, as the two lists run in opposite directions; every index
    // below is turned round this way.
    const QList<TimelineEntry> &entries = m_timeline.entries();
    const int oldCount = count();
    // Removed runs count in the old entries, so the highest goes first and the lower ones stay
    // valid. With 10 rows, a run of 3 entries from 2 has last = 7 and takes away rows 5 to 7.
    for (auto run = changes.removed.crbegin(); run != changes.removed.crend(); ++run) {
        const qsizetype last = m_rows.size() - 1 - run->first;
        beginRemoveRows({}, int(last - run->count + 1), int(last));
        m_rows.remove(last - run->count + 1, run->count);
        endRemoveRows();
    }
    // Inserted runs count in the new entries and go in from the lowest, so the entries before each
    // are already in place.
    for (const TimelineBuilder::Changes::Run &run : changes.inserted) {
        // With 5 rows, a run of 2 entries from 5 gives at = 0: entry 6 goes into row 0 and entry 5
        // into row 1, newest on top.
        const qsizetype at = m_rows.size() - run.first;
        beginInsertRows({}, int(at), int(at + run.count - 1));
        for (qsizetype i = 0; i < run.count; ++i)
            m_rows.insert(at + i, makeRow(entries.at(run.first + run.count - 1 - i), state, now));
        endInsertRows();
    }
    // These indexes count in the finished list, so this step has to wait for the removals and
    // insertions.
    for (const qsizetype entry : changes.changed) {
        const qsizetype at = m_rows.size() - 1 - entry;
        m_rows[at] = makeRow(entries.at(entry), state, now);
        const QModelIndex changed = index(int(at));
        // Without a list of roles the view reads all of them again, which suits a row made anew.
        Q_EMIT dataChanged(changed, changed);
    }
    if (count() != oldCount)
        Q_EMIT countChanged();
}

// Turns the old rows into the wanted ones with removals, moves, insertions and updates in place
// instead of a reset, so a view can keep its items and position. Each begin/end pair has to
// enclose exactly the change it announces, as Qt's model rules demand.
void TimelineModel::apply(QList<Row> rows)
{
    const int oldCount = count();
    // Remove the rows whose keys are gone, in runs from the end.
    QSet<QString> wanted;
    wanted.reserve(rows.size());
    for (const Row &row : rows)
        wanted.insert(row.key);
    for (qsizetype i = m_rows.size() - 1; i >= 0;) {
        if (wanted.contains(m_rows.at(i).key)) {
            --i;
            continue;
        }
        // Grows the run towards the start while the keys are unwanted. Of rows A to E with A and E
        // wanted, i = 3 gives first = 1, and B, C and D leave in one step.
        qsizetype first = i;
        while (first > 0 && !wanted.contains(m_rows.at(first - 1).key))
            --first;
        beginRemoveRows({}, int(first), int(i));
        m_rows.remove(first, i - first + 1);
        endRemoveRows();
        i = first - 1;
    }
    // Walk the wanted order: keep, move into place, or insert runs of new rows.
    QSet<QString> present;
    present.reserve(m_rows.size());
    for (const Row &row : std::as_const(m_rows))
        present.insert(row.key);
    // At the start of each turn the first i rows already have the wanted keys in the wanted order.
    for (qsizetype i = 0; i < rows.size();) {
        const QString &key = rows.at(i).key;
        if (i < m_rows.size() && m_rows.at(i).key == key) {
            // An equal row is left alone, which keeps the texts it has made and spares the view an
            // update.
            if (!m_rows.at(i).sameContent(rows.at(i))) {
                m_rows[i] = rows.at(i);
                const QModelIndex changed = index(int(i));
                Q_EMIT dataChanged(changed, changed);
            }
            ++i;
            continue;
        }
        if (present.contains(key)) {
            // The key is in the list but not in the settled part, so it must come later; that is
            // why the search needs no end check.
            qsizetype from = i + 1;
            while (m_rows.at(from).key != key)
                ++from;
            // The row moves up, from > i, and for Qt the target is the row it is placed before, so
            // i needs no correction.
            beginMoveRows({}, int(from), int(from), {}, int(i));
            m_rows.move(from, i);
            endMoveRows();
            continue; // compared on the next turn
        }
        // New rows standing next to each other are announced as one insertion.
        qsizetype last = i;
        while (last + 1 < rows.size() && !present.contains(rows.at(last + 1).key))
            ++last;
        beginInsertRows({}, int(i), int(last));
        for (qsizetype at = i; at <= last; ++at) {
            m_rows.insert(at, rows.at(at));
            // Keeps the set equal to the keys in m_rows for the turns that follow.
            present.insert(rows.at(at).key);
        }
        endInsertRows();
        i = last + 1;
    }
    if (count() != oldCount)
        Q_EMIT countChanged();
}

QString TimelineModel::messageKey(const TimelineMessage &message)
{
    return messageKey(message.isMine, message.authorID, message.clientID);
}

// The user's own messages go without the author: "mine:c1" beside "from:u7:c1". The seq is not
// part of the key, so a change of seq leaves it as it is.
QString TimelineModel::messageKey(bool isMine, const QString &authorID, const QString &clientID)
{
    if (isMine)
        return u"mine:"_s + clientID;
    return u"from:"_s + authorID + u':' + clientID;
}

// For message rows only, as the entry's message is read unchecked; data answers for the other
// kinds before it gets here.
QString TimelineModel::richText(const Row &row) const
{
    // Empty for a text with no link, emoji or mark: the bubble draws it as plain text.
    if (!row.richTextMade) {
        const TimelineMessage *message = row.entry.asMessage();
        MessageTextStyle style;
        style.link = m_linkColor;
        style.highlight = m_highlight;
        style.highlightColor = m_highlightColor;
        style.textPixelSize = m_textPixelSize;
        row.richText = hasAnnotations(message->text, m_highlight) ? annotatedMessageText(message->text, style)
                                                                  : QString();
        // A flag of its own is needed because an empty text is a valid result and would otherwise
        // be worked out again at every read.
        row.richTextMade = true;
    }
    return row.richText;
}

// Made at the first read and kept in the row; an empty label means not made yet. The row must be a
// message.
QString TimelineModel::timeLabel(const Row &row)
{
    if (row.timeLabel.isEmpty())
        row.timeLabel = DateLabels::timeLabel(row.entry.asMessage()->date);
    return row.timeLabel;
}

QString TimelineModel::fullDate(const Row &row)
{
    if (row.fullDate.isEmpty())
        row.fullDate = DateLabels::fullDateTimeLabel(row.entry.asMessage()->date);
    return row.fullDate;
}

// Puts the message into one text for a screen reader and keeps it in the row. Expects a message
// row, like timeLabel, which supplies the time.
QString TimelineModel::spoken(const Row &row)
{
    if (row.spoken.isEmpty()) {
        const TimelineMessage *message = row.entry.asMessage();
        SpokenMessage spoken;
        // speaker is set for every message, while authorName is empty where the bubble shows no
        // author.
        spoken.author = row.speaker;
        if (message->quote)
            spoken.answered = SpokenMessage::Answered{row.quoteIsMine ? QString() : row.quoteAuthor,
                                                      message->quote->text, message->quote->deleted};
        spoken.text = message->isDeleted ? (message->isMine ? u"Hai eliminato questo messaggio"_s
                                                            : u"Messaggio eliminato"_s)
                                         : message->text;
        spoken.time = timeLabel(row);
        spoken.isEdited = message->isEdited;
        // Delivery is told just for the user's own messages, and not once they are deleted.
        if (message->isMine && !message->isDeleted)
            spoken.delivery = DeliveryState::label(DeliveryState::of(message->delivery));
        for (const Reaction &reaction : message->reactions)
            spoken.reactions.append({reaction.emoji, int(reaction.userIDs.size())});
        row.spoken = spokenMessage(spoken);
    }
    return row.spoken;
}

void TimelineModel::refreshRichText()
{
    // The kept texts can be cleared through const rows. Doing so before the signal matters, since
    // a view may read them again while it is being sent.
    for (const Row &row : std::as_const(m_rows)) {
        row.richText.clear();
        row.richTextMade = false;
    }
    // Names the one role concerned, so views need not read the others again.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {RichTextRole});
}

// "Modifica" and "Elimina per tutti…" leave one's own message when its time to be
// changed is over.
void TimelineModel::aimAtChangesClosing(const QDateTime &now)
{
    // Looks for the oldest message that can still be changed, as its time runs out first. When the
    // timer fires, rebuild comes back here and aims at the next: of messages from 10:00 and 10:05,
    // the first aim belongs to 10:00.
    std::optional<QDateTime> first;
    for (const Row &row : std::as_const(m_rows)) {
        const TimelineMessage *message = row.entry.asMessage();
        if (message && message->canChange && (!first || message->date < *first))
            first = message->date;
    }
    if (first)
        m_changesClose.aimAt(first->addSecs(WireProtocol::editWindow.count()), now);
    else
        m_changesClose.stop();
}

QTimeZone TimelineModel::systemZone()
{
    // The steady clock is not affected when the system time is set, so the interval stays true. A
    // changed zone is picked up by the first build at least a second after the last lookup.
    const auto now = std::chrono::steady_clock::now();
    if (!m_zoneFound || now - *m_zoneFound >= zoneLookupInterval) {
        m_zone = QTimeZone::systemTimeZone();
        m_zoneFound = now;
    }
    return m_zone;
}

QString TimelineModel::lastKey() const
{
    // Rows run newest first, so the last one of the conversation is at the front.
    return m_rows.isEmpty() ? QString() : m_rows.first().key;
}

bool TimelineModel::lastIsMine() const
{
    if (m_rows.isEmpty())
        return false;
    const TimelineMessage *message = m_rows.first().entry.asMessage();
    return message && message->isMine;
}

// Counts the cached messages from others above m_seenSeq, walking from the newest and stopping at
// the first one seen, which relies on ascending seqs. With 40 seen, 41 and 43 from others and 42
// one's own, it gives 2. Without a known own user all of them count.
qint64 TimelineModel::newCount() const
{
    if (!session())
        return 0;
    const ChatState &state = session()->state();
    const QString myID = state.me ? state.me->id : QString();
    qint64 count = 0;
    const QList<ChatMessage> cached = state.messages.value(m_conversationID);
    for (auto message = cached.crbegin(); message != cached.crend() && message->seq > m_seenSeq; ++message) {
        if (!state.me || message->authorID != myID)
            ++count;
    }
    return count;
}

// True while cached messages are still without rows, or while the state expects more history
// beyond the cache.
bool TimelineModel::hasMoreHistory() const
{
    if (!session())
        return false;
    const ChatState &state = session()->state();
    return shownMessages(state) < state.messages.value(m_conversationID).size()
           || state.hasMoreHistory(m_conversationID);
}

// Tells how many of the newest cached messages get rows: at least m_window, more if the unread
// part is longer, and never more than there are. With a window of 50 and 80 unread among 200, it
// gives 80.
qsizetype TimelineModel::shownMessages(const ChatState &state) const
{
    // The unread messages are always in rows, so the divider counts them all.
    const QList<ChatMessage> cached = state.messages.value(m_conversationID);
    qsizetype shown = m_window;
    if (m_unreadAfter) {
        // Finds the first message above the marker by binary search, which needs the cache sorted
        // by seq.
        const auto firstUnread = std::upper_bound(
            cached.cbegin(), cached.cend(), *m_unreadAfter,
            [](qint64 seq, const ChatMessage &message) { return seq < message.seq; });
        shown = std::max(shown, qsizetype(cached.cend() - firstUnread));
    }
    return std::min(shown, cached.size());
}

bool TimelineModel::isLoadingOlder() const
{
    return session() && session()->isLoadingOlder(m_conversationID);
}

bool TimelineModel::isGroup() const
{
    if (!session())
        return false;
    const auto conversation = session()->state().conversations.constFind(m_conversationID);
    return conversation != session()->state().conversations.cend() && conversation->isGroup();
}

QString TimelineModel::emptyDescription() const
{
    // Asked before the role, so staff in a group get the group's text.
    if (isGroup())
        return u"Scrivi il primo messaggio del gruppo."_s;
    if (session() && session()->me() && session()->me()->role == ::Role::Staff)
        return u"Scrivi il primo messaggio a questo cliente."_s;
    return u"Scrivi qui: lo staff ti risponde appena possibile."_s;
}

QString TimelineModel::typingText() const
{
    return typingNotice(m_typingNames);
}

// Shortens each name to its first part. One name takes the singular; more are joined by " e "
// throughout, so three read "A e B e C stanno scrivendo…".
QString TimelineModel::typingNotice(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    QStringList first;
    for (const QString &name : names)
        first.append(firstName(name));
    if (first.size() == 1)
        return first.first() + u" sta scrivendo…"_s;
    return first.join(u" e "_s) + u" stanno scrivendo…"_s;
}

QString TimelineModel::unreadText(qint64 count)
{
    if (count == 1)
        return u"1 messaggio non letto"_s;
    return QString::number(count) + u" messaggi non letti"_s;
}

// Reports how many messages from others came after the given seq, with the spoken text of the
// newest. After 40, with 41 and 42 from others and 43 one's own, that is 2 and the text of 42.
// One's own messages alone send no signal.
void TimelineModel::reportArrivals(const ChatState &state, qint64 after)
{
    const QString myID = state.me ? state.me->id : QString();
    const QList<ChatMessage> cached = state.messages.value(m_conversationID);
    int count = 0;
    QString newest;
    for (auto message = cached.crbegin(); message != cached.crend() && message->seq > after; ++message) {
        if (message->authorID == myID)
            continue;
        // The walk starts at the newest, so the first message counted is the one to be spoken.
        if (count++ == 0)
            newest = spokenOf(messageKey(false, message->authorID, message->clientID));
    }
    if (count > 0)
        Q_EMIT messagesArrived(count, newest);
}

// Empty for a key without a row and for rows that are not messages.
QString TimelineModel::spokenOf(const QString &key) const
{
    const int at = indexOfKey(key);
    return at >= 0 && m_rows.at(at).entry.asMessage() ? spoken(m_rows.at(at)) : QString();
}

int TimelineModel::indexOfKey(const QString &key) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).key == key)
            return int(i);
    }
    return -1;
}

int TimelineModel::indexOfSeq(qint64 seq) const
{
    // A message without a quote has 0 as its quote's seq, so values below 1 must not match a row.
    if (seq < 1)
        return -1;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const TimelineMessage *message = m_rows.at(i).entry.asMessage();
        if (message && message->seq == seq)
            return int(i);
    }
    return -1;
}

void TimelineModel::markSeen()
{
    setSeenSeq(lastSeq());
}

void TimelineModel::clearUnreadMarker()
{
    if (!m_unreadAfter)
        return;
    // m_unreadFixed stays set, so the rebuild below does not bring the divider back. Rows shown
    // just because they were unread fall under m_window again.
    m_unreadAfter.reset();
    Q_EMIT unreadAfterChanged();
    rebuild();
}

void TimelineModel::loadOlder()
{
    if (!session())
        return;
    const ChatState &state = session()->state();
    // Settled before the window grows, because shownMessages depends on it.
    const bool allShown = shownMessages(state) >= state.messages.value(m_conversationID).size();
    // The page asked for lands within the wider rows too.
    m_window = shownMessages(state) + olderStep;
    // With the whole cache in rows, more has to come from the session, and the rows follow with a
    // later rebuild. Otherwise the wider window alone uncovers cached messages.
    if (allShown)
        session()->ensureHistory(m_conversationID);
    else
        rebuild();
}

// Asks for history without widening the window, unlike loadOlder.
void TimelineModel::fetchHistory()
{
    if (session())
        session()->ensureHistory(m_conversationID);
}

// Takes the window back to its usual size and drops the older rows; an unread part longer than
// that stays.
void TimelineModel::keepRecent()
{
    if (m_window == recentMessages)
        return;
    m_window = recentMessages;
    rebuild();
}

bool TimelineModel::reveal(const QString &key)
{
    return revealWhere([&key](const ChatMessage &message, bool isMine) {
        return messageKey(isMine, message.authorID, message.clientID) == key;
    });
}

bool TimelineModel::revealSeq(qint64 seq)
{
    return revealWhere([seq](const ChatMessage &message, bool) { return message.seq == seq; });
}

// Searches the cache from the newest message back and widens the window if the one found has no
// row yet. False means it is not cached; nothing is fetched for it.
bool TimelineModel::revealWhere(const std::function<bool(const ChatMessage &, bool isMine)> &wanted)
{
    if (!session())
        return false;
    const ChatState &state = session()->state();
    const QString myID = state.me ? state.me->id : QString();
    const QList<ChatMessage> cached = state.messages.value(m_conversationID);
    for (qsizetype i = cached.size() - 1; i >= 0; --i) {
        if (!wanted(cached.at(i), state.me && cached.at(i).authorID == myID))
            continue;
        // Message i needs the newest size - i messages in rows: for i = 30 of 100 that is 70, so a
        // window of 50 grows to 70. A message already shown causes no rebuild.
        if (cached.size() - i > shownMessages(state)) {
            m_window = cached.size() - i;
            rebuild();
        }
        return true;
    }
    return false;
}
int TimelineModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : count();
}

QVariant TimelineModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    // These roles come first because they are answered from the row itself, whatever its kind.
    switch (role) {
    case KeyRole:
        return row.key;
    case KindRole:
        return int(row.entry.kind());
    case DayLabelRole:
        return row.dayLabel;
    case UnreadTextRole:
        return row.entry.asUnread() ? unreadText(row.entry.asUnread()->count) : QString();
    case ReactionsRole:
        return row.reactions;
    default:
        break;
    }
    // The list hands a message's row on to a day or the unread divider, whose bubble
    // reads the message roles once more on its way out: they read empty, each with its
    // type, as for a message with nothing in it.
    static const TimelineMessage noMessage;
    const TimelineMessage *message = row.entry.asMessage();
    if (!message) {
        // These four would reach helpers that read the entry's message unchecked, so they are
        // answered here; the rest can read noMessage.
        switch (role) {
        case RichTextRole:
        case TimeLabelRole:
        case FullDateRole:
        case SpokenRole:
            return QString();
        default:
            message = &noMessage;
        }
    }
    switch (role) {
    case ClientIDRole:
        return message->clientID;
    case SeqRole:
        return message->seq;
    case Qt::DisplayRole:
    case TextRole:
        return message->text;
    case RichTextRole:
        return richText(row);
    case AuthorNameRole:
        return row.authorName;
    case IsMineRole:
        return message->isMine;
    case ShowsAuthorRole:
        return message->showsAuthor;
    case ContinuesRole:
        return message->continues;
    case DeliveryRole:
        return int(DeliveryState::of(message->delivery));
    case FailedLineRole:
        // The failure is read just in the failed state.
        return message->delivery.state() == Delivery::State::Failed ? failedSendLine(message->delivery.failure())
                                                                     : QString();
    case HasQuoteRole:
        return message->quote.has_value();
    case QuoteSeqRole:
        return message->quote ? message->quote->seq : 0;
    case QuoteTextRole:
        return message->quote ? message->quote->text : QString();
    case QuoteDeletedRole:
        return message->quote && message->quote->deleted;
    case QuoteAuthorRole:
        return row.quoteAuthor;
    case ReservesAvatarRole:
        return row.reservesAvatar;
    case AvatarNameRole:
        return row.avatar ? row.avatar->name : QString();
    case AvatarSeedRole:
        return row.avatar ? row.avatar->id : QString();
    case AvatarPhotoRole:
        return row.avatar ? row.avatar->avatar.value_or(QString()) : QString();
    // Differs from ReservesAvatarRole for an author in a group who is not among the known users:
    // there is space, but no avatar.
    case HasAvatarRole:
        return row.avatar.has_value();
    case IsEditedRole:
        return message->isEdited;
    case IsDeletedRole:
        return message->isDeleted;
    case MyReactionRole:
        return row.myReaction;
    case CanChangeRole:
        return message->canChange;
    case TimeLabelRole:
        return timeLabel(row);
    case FullDateRole:
        return fullDate(row);
    case SpokenRole:
        return spoken(row);
    case LinksRole:
        // Worked out at every read, unlike the texts kept in the row.
        return linksOf(*message);
    default:
        return {};
    }
}

// Delegates reach the values by these names, so a new role needs an entry here as well as a case
// in data.
QHash<int, QByteArray> TimelineModel::roleNames() const
{
    return {
        {KeyRole, "key"},
        {KindRole, "kind"},
        {DayLabelRole, "dayLabel"},
        {UnreadTextRole, "unreadText"},
        {ClientIDRole, "clientID"},
        {SeqRole, "seq"},
        {TextRole, "text"},
        {RichTextRole, "richText"},
        {AuthorNameRole, "authorName"},
        {IsMineRole, "isMine"},
        {ShowsAuthorRole, "showsAuthor"},
        {ContinuesRole, "continues"},
        {DeliveryRole, "delivery"},
        {FailedLineRole, "failedLine"},
        {HasQuoteRole, "hasQuote"},
        {QuoteSeqRole, "quoteSeq"},
        {QuoteTextRole, "quoteText"},
        {QuoteDeletedRole, "quoteDeleted"},
        {QuoteAuthorRole, "quoteAuthor"},
        {ReservesAvatarRole, "reservesAvatar"},
        {AvatarNameRole, "avatarName"},
        {AvatarSeedRole, "avatarSeed"},
        {AvatarPhotoRole, "avatarPhoto"},
        {HasAvatarRole, "hasAvatar"},
        {IsEditedRole, "isEdited"},
        {IsDeletedRole, "isDeleted"},
        {ReactionsRole, "reactions"},
        {MyReactionRole, "myReaction"},
        {CanChangeRole, "canChange"},
        {TimeLabelRole, "timeLabel"},
        {FullDateRole, "fullDate"},
        {SpokenRole, "spoken"},
        {LinksRole, "links"},
    };
}
