#include "controllers/ConversationListModel.h"

#include "model/AppModel.h"
#include "model/MenuBarContent.h"
#include "session/ChatSession.h"
#include "state/Delivery.h"
#include "state/SortOrder.h"
#include "text/Blanks.h"
#include "text/DateLabels.h"
#include "text/PersonName.h"
#include "text/TextFolding.h"
#include "theme/DeliveryState.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// One conversation of the state, listed or not, with the values its row and its
// place depend on, kept to tell what a new state changed.
struct ConversationListModel::Entry {
    Conversation conversation;
    QMap<QString, QDateTime> typing;
    Row row;
    // Its place: with a last message before without, newer before older, then the title.
    bool hasLastMessage = false;
    qint64 lastSentMSecs = 0;
    std::optional<QCollatorSortKey> titleKey;
    // The time label and the last message's date and day it was made for.
    QString timeLabel;
    qint64 labelMSecs = -1;
    QDate labelDay;
    // Search: the match for the current query, while `matchKnown`.
    bool matchKnown = false;
    bool matches = false;
    QList<ChatMessage> matchedAgainst;
    QString foldedTitle;
    // The loaded messages as last folded, and their folded texts in the same order.
    QList<ChatMessage> foldedFrom;
    QStringList foldedTexts;

};

namespace {

// Where the last message puts a conversation: with one before without, newest first.
std::pair<bool, qint64> lastSentKey(const Conversation &conversation)
{
    if (!conversation.lastMessage)
        return {false, 0};
    return {true, conversation.lastMessage->sentAt.toMSecsSinceEpoch()};
}

// The same characters, for certain, without reading them: one shared text (also a
// literal's, or the empty one). Texts equal by content but apart count as different.
bool sameText(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

bool sameText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.has_value() == b.has_value() && (!a || sameText(*a, *b));
}

// Whether two copies of a conversation show the same row, told by their shared data:
// an unchanged conversation still shares every member with the copy kept. A member
// written anew with equal content counts as changed; the row is then made again and
// compared, so nothing shows twice.
bool showsTheSame(const Conversation &kept, const Conversation &now)
{
    const auto sameMessage = [](const std::optional<ChatMessage> &a, const std::optional<ChatMessage> &b) {
        if (a.has_value() != b.has_value())
            return false;
        return !a
               || (a->seq == b->seq && sameText(a->authorID, b->authorID) && sameText(a->text, b->text)
                   && a->sentAt == b->sentAt && a->deletedAt == b->deletedAt);
    };
    const auto sameMembers = [](const std::optional<QList<QString>> &a, const std::optional<QList<QString>> &b) {
        return a.has_value() == b.has_value() && (!a || a->isSharedWith(*b));
    };
    return sameText(kept.id, now.id) && kept.kind == now.kind && sameText(kept.clientID, now.clientID)
           && sameText(kept.title, now.title) && sameMembers(kept.memberIDs, now.memberIDs)
           && kept.lastSeq == now.lastSeq && kept.reads.isSharedWith(now.reads)
           && kept.delivered.isSharedWith(now.delivered) && sameMessage(kept.lastMessage, now.lastMessage);
}

} // namespace

ConversationListModel::ConversationListModel(QObject *parent)
    : KeyedListModel(parent)
{
    connect(&m_current, &CurrentSession::changed, this, &ConversationListModel::refreshFromSession);
    connect(&m_midnight, &QTimer::timeout, this,
            [this] { show(shownState(), QDateTime::currentDateTimeUtc()); });
}

ConversationListModel::~ConversationListModel() = default;

AppModel *ConversationListModel::model() const
{
    return m_current.model();
}

void ConversationListModel::setModel(AppModel *model)
{
    m_state = nullptr;
    if (m_current.setModel(model))
        Q_EMIT modelChanged();
}

const ChatState &ConversationListModel::followedState() const
{
    static const ChatState empty;
    return m_current.session() ? m_current.session()->state() : empty;
}

void ConversationListModel::refreshFromSession()
{
    show(followedState(), QDateTime::currentDateTimeUtc());
}

void ConversationListModel::setSearch(const QString &search)
{
    if (m_search == search)
        return;
    m_search = search;
    const QString query = TextFolding::fold(trimmedBlanks(search));
    const bool rematch = query != m_foldedQuery;
    m_foldedQuery = query;
    Q_EMIT searchChanged();
    applyRows(shownState(), rematch);
}

void ConversationListModel::setFilter(Filter filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    Q_EMIT filterChanged();
    applyRows(shownState(), false);
}

ConversationListModel::EmptyState ConversationListModel::emptyState() const
{
    return m_emptyState;
}

std::optional<ConversationListModel::Filter> ConversationListModel::filterNamed(const QString &label)
{
    const qsizetype index = filterLabels().indexOf(label);
    return index < 0 ? std::nullopt : std::optional(Filter(index));
}

QString ConversationListModel::filterLabel(Filter filter)
{
    switch (filter) {
    case All:
        return u"Tutte"_s;
    case Unread:
        return u"Da leggere"_s;
    case Groups:
        break;
    }
    return u"Gruppi"_s;
}

QStringList ConversationListModel::filterLabels()
{
    return {filterLabel(All), filterLabel(Unread), filterLabel(Groups)};
}

const ConversationListModel::Row *ConversationListModel::row(const QString &conversationID) const
{
    const auto found = m_entries.constFind(conversationID);
    return found == m_entries.constEnd() ? nullptr : &(*found)->row;
}

const ChatState &ConversationListModel::shownState() const
{
    return m_state ? *m_state : followedState();
}

void ConversationListModel::update(const ChatState &state, const QDateTime &now)
{
    m_state = &state;
    show(state, now);
}

void ConversationListModel::show(const ChatState &state, const QDateTime &now)
{
    const std::vector<Entry *> moved = updateEntries(state, now);
    placeAgain(moved);
    applyRows(state, false);
    // Dates say "Ieri" or a weekday within the week.
    m_midnight.aimAt(m_day.addDays(1).startOfDay(), now);
}

// Brings every entry to `state` and returns those whose place may have changed. Most
// changes touch one conversation: the others are told unchanged by their shared data
// alone, walked in the state's own order beside the entries kept in it.
std::vector<ConversationListModel::Entry *> ConversationListModel::updateEntries(const ChatState &state,
                                                                                 const QDateTime &now)
{
    const QDate day = now.toLocalTime().date();
    const bool usersChanged = !m_users.isSharedWith(state.users) && m_users != state.users;
    const bool presenceChanged = usersChanged || m_online != state.online || m_me != state.me;
    const bool everything = presenceChanged || m_day != day;
    if (usersChanged) {
        m_foldedNames.clear();
        m_clientPeople.clear();
        for (const User &user : state.users) {
            if (user.role == Role::Client && user.clientID)
                m_clientPeople[*user.clientID].append(user.id);
        }
        for (const auto &entry : std::as_const(m_entries))
            entry->matchKnown = false;
    }
    if (presenceChanged) {
        m_staffOnline = state.isStaffOnline();
        m_onlineClients.clear();
        for (const QString &userID : state.online) {
            const auto user = state.users.constFind(userID);
            if (user != state.users.cend() && user->role == Role::Client && user->clientID)
                m_onlineClients.insert(*user->clientID);
        }
    }
    m_me = state.me;
    m_users = state.users;
    m_online = state.online;
    m_day = day;
    const bool typingChanged = !m_typing.isSharedWith(state.typing);
    m_typing = state.typing;

    std::vector<Entry *> moved;
    std::vector<Entry *> byID;
    byID.reserve(size_t(state.conversations.size()));
    std::optional<QCollator> collator;
    auto kept = m_byID.cbegin();
    for (const Conversation &conversation : state.conversations) {
        // Entries of conversations gone from the state are passed over.
        while (kept != m_byID.cend() && !sameText((*kept)->conversation.id, conversation.id)
               && (*kept)->conversation.id < conversation.id)
            forget(*kept++);
        Entry *entry = nullptr;
        if (kept != m_byID.cend() && (*kept)->conversation.id == conversation.id) {
            entry = *kept++;
        } else {
            auto made = std::make_unique<Entry>();
            entry = made.get();
            m_entries.insert(conversation.id, std::move(made));
        }
        byID.push_back(entry);
        const bool isNew = entry->conversation.id.isNull();
        const bool changed = isNew || !showsTheSame(entry->conversation, conversation);
        bool typing = false;
        if (typingChanged) {
            QMap<QString, QDateTime> typers = state.typing.value(conversation.id);
            typing = !(entry->typing == typers);
            entry->typing = std::move(typers);
        }
        if (changed) {
            bool place = isNew;
            if (isNew || entry->conversation.title != conversation.title) {
                if (!collator)
                    collator = SortOrder::titleCollator();
                entry->titleKey = collator->sortKey(conversation.title);
                entry->foldedTitle = TextFolding::fold(conversation.title);
                place = true;
            }
            const auto sent = lastSentKey(conversation);
            place = place || sent != std::pair(entry->hasLastMessage, entry->lastSentMSecs);
            std::tie(entry->hasLastMessage, entry->lastSentMSecs) = sent;
            entry->conversation = conversation;
            entry->matchKnown = false;
            if (place)
                moved.push_back(entry);
        }
        if (everything || changed || typing)
            computeRow(*entry, state, now);
    }
    while (kept != m_byID.cend())
        forget(*kept++);
    m_byID = std::move(byID);
    return moved;
}

void ConversationListModel::forget(Entry *entry)
{
    const QString id = entry->conversation.id;
    m_order.erase(std::find(m_order.begin(), m_order.end(), entry));
    m_changed.remove(id);
    m_entries.remove(id);
}

void ConversationListModel::computeRow(Entry &entry, const ChatState &state, const QDateTime &now)
{
    const Conversation &conversation = entry.conversation;
    Row row;
    row.title = conversation.title;
    row.isGroup = conversation.isGroup();
    row.avatarSeed = conversation.clientID.value_or(conversation.id);
    if (!row.isGroup)
        row.isOnline = conversation.clientID ? m_onlineClients.contains(*conversation.clientID) : m_staffOnline;
    row.unread = state.unreadCount(conversation.id);

    const QList<User> typing = state.typingUsers(conversation.id, now);
    const std::optional<ChatMessage> &last = conversation.lastMessage;
    if (last) {
        const qint64 sent = last->sentAt.toMSecsSinceEpoch();
        if (entry.labelMSecs != sent || entry.labelDay != m_day) {
            entry.timeLabel = DateLabels::listDateLabel(last->sentAt, now);
            entry.labelMSecs = sent;
            entry.labelDay = m_day;
        }
        row.timeLabel = entry.timeLabel;
    }
    const bool isMine = last && state.me && last->authorID == state.me->id;
    row.showsTicks = isMine && typing.isEmpty();
    if (row.showsTicks)
        row.delivery = DeliveryState::of(state.delivery(last->seq, conversation.id));

    if (!typing.isEmpty()) {
        row.preview = firstName(typing.first().name) + u" sta scrivendo…"_s;
        row.previewStyle = TypingPreview;
    } else if (!last) {
        row.preview = u"Nessun messaggio"_s;
        row.previewStyle = NoMessagePreview;
    } else {
        QString prefix;
        if (!isMine) {
            // In a company's conversation, the viewer's own side is named and the
            // other side is not; unknown roles count as one side.
            bool named = conversation.isGroup();
            if (!named) {
                const auto author = state.users.constFind(last->authorID);
                const std::optional<Role> authorRole =
                    author == state.users.cend() ? std::nullopt : std::optional(author->role);
                const std::optional<Role> viewerRole = state.me ? std::optional(state.me->role) : std::nullopt;
                named = authorRole == viewerRole;
            }
            if (named)
                prefix = firstName(state.name(last->authorID)) + u": "_s;
        }
        const bool deleted = last->isDeleted();
        row.preview = prefix + (deleted ? u"Messaggio eliminato"_s : QString(last->text).replace(u'\n', u' '));
        row.previewStyle = deleted ? DeletedPreview : MessagePreview;
    }

    if (!(entry.row == row)) {
        entry.row = std::move(row);
        m_changed.insert(conversation.id);
    }
}

namespace {

// The chat state's order: with a last message first, newest first, then by title in
// the locale's order, then as the state keeps them (by id).
bool precedes(const ConversationListModel::Entry *a, const ConversationListModel::Entry *b)
{
    if (a->hasLastMessage != b->hasLastMessage)
        return a->hasLastMessage;
    if (a->lastSentMSecs != b->lastSentMSecs)
        return a->lastSentMSecs > b->lastSentMSecs;
    if (const int byTitle = a->titleKey->compare(*b->titleKey); byTitle != 0)
        return byTitle < 0;
    return a->conversation.id < b->conversation.id;
}

} // namespace

// A message moves one conversation: it leaves its place and goes where it belongs now.
// Many moves at once, as at the start, sort the whole list.
void ConversationListModel::placeAgain(const std::vector<Entry *> &moved)
{
    constexpr size_t fewMoves = 8;
    if (moved.size() > fewMoves) {
        m_order = m_byID;
        std::sort(m_order.begin(), m_order.end(), precedes);
        return;
    }
    for (Entry *entry : moved) {
        if (const auto at = std::find(m_order.begin(), m_order.end(), entry); at != m_order.end())
            m_order.erase(at);
        m_order.insert(std::upper_bound(m_order.begin(), m_order.end(), entry, precedes), entry);
    }
}

bool ConversationListModel::matchesFilter(const Entry &entry) const
{
    switch (m_filter) {
    case Unread:
        return entry.row.unread != 0;
    case Groups:
        return entry.row.isGroup;
    case All:
        break;
    }
    return true;
}

QString ConversationListModel::foldedName(const QString &userID)
{
    auto found = m_foldedNames.constFind(userID);
    if (found == m_foldedNames.constEnd())
        found = m_foldedNames.insert(userID, TextFolding::fold(m_users.value(userID).name));
    return *found;
}

// The title, then the names of the conversation's people, then its loaded messages.
bool ConversationListModel::matchesQuery(Entry &entry, const ChatState &state)
{
    if (m_foldedQuery.isEmpty())
        return true;
    // Looked at in place: a copy of every list on every change costs more than the search.
    static const QList<ChatMessage> none;
    const auto found = state.messages.constFind(entry.conversation.id);
    const QList<ChatMessage> &messages = found == state.messages.cend() ? none : *found;
    if (entry.matchKnown && entry.matchedAgainst.isSharedWith(messages))
        return entry.matches;
    entry.matches = titleOrPeopleMatch(entry) || messagesMatch(entry, messages);
    entry.matchKnown = true;
    entry.matchedAgainst = messages;
    return entry.matches;
}

bool ConversationListModel::titleOrPeopleMatch(Entry &entry)
{
    const Conversation &conversation = entry.conversation;
    if (entry.foldedTitle.contains(m_foldedQuery))
        return true;
    QList<QString> people;
    if (conversation.isGroup())
        people = conversation.memberIDs.value_or(QList<QString>());
    else if (conversation.clientID)
        people = m_clientPeople.value(*conversation.clientID);
    // An unknown person's name is empty and holds no query.
    return std::any_of(people.cbegin(), people.cend(),
                       [this](const QString &userID) { return foldedName(userID).contains(m_foldedQuery); });
}

bool ConversationListModel::messagesMatch(Entry &entry, const QList<ChatMessage> &messages)
{
    if (!entry.foldedFrom.isSharedWith(messages)) {
        // Both in sequence order, mostly one message more than before: the others keep
        // their folded text.
        QStringList folded;
        folded.reserve(messages.size());
        qsizetype before = 0;
        for (const ChatMessage &message : messages) {
            while (before < entry.foldedFrom.size() && entry.foldedFrom.at(before).seq < message.seq)
                ++before;
            const bool known = before < entry.foldedFrom.size() && entry.foldedFrom.at(before).seq == message.seq
                               && entry.foldedFrom.at(before).text == message.text;
            folded.append(known ? entry.foldedTexts.at(before) : TextFolding::fold(message.text));
        }
        entry.foldedTexts = std::move(folded);
        entry.foldedFrom = messages;
    }
    return std::any_of(entry.foldedTexts.cbegin(), entry.foldedTexts.cend(),
                       [this](const QString &text) { return text.contains(m_foldedQuery); });
}

void ConversationListModel::applyRows(const ChatState &state, bool rematchAll)
{
    if (rematchAll) {
        for (const auto &entry : std::as_const(m_entries))
            entry->matchKnown = false;
    }
    QList<QString> listed;
    listed.reserve(qsizetype(m_order.size()));
    for (Entry *entry : m_order) {
        if (matchesFilter(*entry) && matchesQuery(*entry, state))
            listed.append(entry->conversation.id);
    }
    applyKeys(listed, m_changed);
    m_changed.clear();

    EmptyState empty = NotEmpty;
    if (listed.isEmpty()) {
        if (!m_search.isEmpty())
            empty = NoSearchResults;
        else if (m_filter == Unread)
            empty = AllRead;
        else if (m_filter == Groups)
            empty = NoGroups;
        else
            empty = NoClients;
    }
    if (m_emptyState != empty) {
        m_emptyState = empty;
        Q_EMIT emptyStateChanged();
    }
}

QVariant ConversationListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &key = keys().at(index.row());
    const Row *shown = row(key);
    if (!shown)
        return {};
    switch (role) {
    case ConversationIDRole:
        return key;
    case Qt::DisplayRole:
    case TitleRole:
        return shown->title;
    case IsGroupRole:
        return shown->isGroup;
    case AvatarSeedRole:
        return shown->avatarSeed;
    case IsOnlineRole:
        return shown->isOnline;
    case TimeLabelRole:
        return shown->timeLabel;
    case UnreadRole:
        return shown->unread;
    case BadgeRole:
        // The same count as the tray icon's badge.
        return MenuBarContent::badge(shown->unread);
    case UnreadLabelRole:
        return QString::number(shown->unread) + u" da leggere"_s;
    case ShowsTicksRole:
        return shown->showsTicks;
    case DeliveryRole:
        return shown->delivery;
    case PreviewRole:
        return shown->preview;
    case PreviewStyleRole:
        return shown->previewStyle;
    default:
        break;
    }
    return {};
}

QHash<int, QByteArray> ConversationListModel::roleNames() const
{
    return {
        {ConversationIDRole, "conversationID"},
        {TitleRole, "title"},
        {IsGroupRole, "isGroup"},
        {AvatarSeedRole, "avatarSeed"},
        {IsOnlineRole, "isOnline"},
        {TimeLabelRole, "timeLabel"},
        {UnreadRole, "unread"},
        {BadgeRole, "badge"},
        {UnreadLabelRole, "unreadLabel"},
        {ShowsTicksRole, "showsTicks"},
        {DeliveryRole, "delivery"},
        {PreviewRole, "preview"},
        {PreviewStyleRole, "previewStyle"},
    };
}
