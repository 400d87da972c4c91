#include "controllers/ConversationListModel.h"

#include "session/ChatSession.h"
#include "state/Delivery.h"
#include "state/SortOrder.h"
#include "text/DateLabels.h"
#include "text/PersonName.h"
#include "text/TextSearch.h"
#include "theme/DeliveryState.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// One conversation of the state, listed or not, with the values its row and its
// place depend on, kept to tell what a new state changed.
struct ConversationListModel::Entry {
    Conversation conversation;
    QMap<QString, QDateTime> typing;
    Row row;
    bool rowChanged = false;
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
    QList<ChatMessage> foldedFrom;
    QHash<QString, std::pair<QString, QString>> foldedTexts; // by message id: text, folded text

};

namespace {

// Where the last message puts a conversation: with one before without, newest first.
std::pair<bool, qint64> lastSentKey(const Conversation &conversation)
{
    if (!conversation.lastMessage)
        return {false, 0};
    return {true, conversation.lastMessage->sentAt.toMSecsSinceEpoch()};
}

} // namespace

// What every row depends on besides its own conversation.
struct ConversationListModel::Context {
    QDateTime now;
    bool staffOnline = false;
    QSet<QString> onlineClients;
};

ConversationListModel::ConversationListModel(QObject *parent)
    : KeyedListModel(parent)
    , m_follower([this] { refreshFromSession(); })
{
}

ConversationListModel::~ConversationListModel() = default;

void ConversationListModel::setModel(AppModel *model)
{
    m_state = nullptr;
    if (m_follower.setModel(model))
        Q_EMIT modelChanged();
}

void ConversationListModel::refreshFromSession()
{
    show(m_follower.state(), QDateTime::currentDateTimeUtc());
}

void ConversationListModel::setSearch(const QString &search)
{
    if (m_search == search)
        return;
    m_search = search;
    const QString query = TextSearch::folded(TextSearch::trimmedBlanks(search));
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

QString ConversationListModel::badgeText(qint64 unread)
{
    return unread >= 100 ? u"99+"_s : QString::number(unread);
}

const ConversationListModel::Row *ConversationListModel::row(const QString &conversationID) const
{
    const auto found = m_entries.constFind(conversationID);
    return found == m_entries.constEnd() ? nullptr : &(*found)->row;
}

const ChatState &ConversationListModel::shownState() const
{
    return m_state ? *m_state : m_follower.state();
}

void ConversationListModel::update(const ChatState &state, const QDateTime &now)
{
    m_state = &state;
    show(state, now);
}

void ConversationListModel::show(const ChatState &state, const QDateTime &now)
{
    const bool reorder = updateEntries(state, now);
    if (reorder)
        sortOrder();
    applyRows(state, false);
}

// Brings every entry to `state`; true when the order may have changed.
bool ConversationListModel::updateEntries(const ChatState &state, const QDateTime &now)
{
    const QDate day = now.toLocalTime().date();
    const bool usersChanged = !m_users.isSharedWith(state.users) && m_users != state.users;
    const bool onlineChanged = m_online != state.online;
    const bool everything = usersChanged || onlineChanged || m_me != state.me || m_day != day;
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
    m_me = state.me;
    m_users = state.users;
    m_online = state.online;
    m_day = day;

    bool reorder = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (state.conversations.contains(it.key())) {
            ++it;
            continue;
        }
        it = m_entries.erase(it);
        reorder = true;
    }

    std::optional<Context> context;
    const QCollator collator = SortOrder::titleCollator();
    for (const Conversation &conversation : state.conversations) {
        std::shared_ptr<Entry> &entry = m_entries[conversation.id];
        const bool isNew = !entry;
        if (isNew)
            entry = std::make_shared<Entry>();
        const bool changed = isNew || !(entry->conversation == conversation);
        const QMap<QString, QDateTime> typing = state.typing.value(conversation.id);
        const bool typingChanged = !(entry->typing == typing);
        if (changed) {
            const bool titleChanged = isNew || entry->conversation.title != conversation.title;
            if (titleChanged) {
                entry->titleKey = collator.sortKey(conversation.title);
                entry->foldedTitle.clear();
            }
            reorder = reorder || titleChanged || lastSentKey(entry->conversation) != lastSentKey(conversation);
            entry->conversation = conversation;
            entry->matchKnown = false;
        }
        entry->typing = typing;
        if (!(everything || changed || typingChanged))
            continue;
        if (!context) {
            context.emplace();
            context->now = now;
            context->staffOnline = state.isStaffOnline();
            for (const QString &userID : state.online) {
                const auto user = state.users.constFind(userID);
                if (user != state.users.cend() && user->role == Role::Client && user->clientID)
                    context->onlineClients.insert(*user->clientID);
            }
        }
        computeRow(*entry, state, *context);
    }
    return reorder;
}

void ConversationListModel::computeRow(Entry &entry, const ChatState &state, const Context &context)
{
    const Conversation &conversation = entry.conversation;
    Row row;
    row.title = conversation.title;
    row.isGroup = conversation.isGroup();
    row.avatarSeed = conversation.clientID.value_or(conversation.id);
    if (!row.isGroup)
        row.isOnline = conversation.clientID ? context.onlineClients.contains(*conversation.clientID)
                                             : context.staffOnline;
    row.unread = state.unreadCount(conversation.id);

    const QList<User> typing = state.typingUsers(conversation.id, context.now);
    const std::optional<ChatMessage> &last = conversation.lastMessage;
    if (last) {
        const qint64 sent = last->sentAt.toMSecsSinceEpoch();
        if (entry.labelMSecs != sent || entry.labelDay != m_day) {
            entry.timeLabel = DateLabels::listDateLabel(last->sentAt, context.now);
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
        entry.rowChanged = true;
    }
}

void ConversationListModel::sortOrder()
{
    m_order.clear();
    m_order.reserve(m_entries.size());
    for (const auto &entry : std::as_const(m_entries))
        m_order.push_back(entry.get());
    // The chat state's order: with a last message first, newest first, then by title
    // in the locale's order, then as the state keeps them (by id).
    std::sort(m_order.begin(), m_order.end(), [](const Entry *a, const Entry *b) {
        const auto [aHasLast, aSent] = lastSentKey(a->conversation);
        const auto [bHasLast, bSent] = lastSentKey(b->conversation);
        if (aHasLast != bHasLast)
            return aHasLast;
        if (aSent != bSent)
            return aSent > bSent;
        if (const int byTitle = a->titleKey->compare(*b->titleKey); byTitle != 0)
            return byTitle < 0;
        return a->conversation.id < b->conversation.id;
    });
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
        found = m_foldedNames.insert(userID, TextSearch::folded(m_users.value(userID).name));
    return *found;
}

// The title, then the names of the conversation's people, then its loaded messages.
bool ConversationListModel::matchesQuery(Entry &entry, const ChatState &state)
{
    if (m_foldedQuery.isEmpty())
        return true;
    const QList<ChatMessage> messages = state.messages.value(entry.conversation.id);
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
    if (entry.foldedTitle.isEmpty())
        entry.foldedTitle = TextSearch::folded(conversation.title);
    if (entry.foldedTitle.contains(m_foldedQuery))
        return true;
    QList<QString> people;
    if (conversation.isGroup())
        people = conversation.memberIDs.value_or(QList<QString>());
    else if (conversation.clientID)
        people = m_clientPeople.value(*conversation.clientID);
    return std::any_of(people.cbegin(), people.cend(), [this](const QString &userID) {
        return m_users.contains(userID) && foldedName(userID).contains(m_foldedQuery);
    });
}

bool ConversationListModel::messagesMatch(Entry &entry, const QList<ChatMessage> &messages)
{
    if (!entry.foldedFrom.isSharedWith(messages)) {
        // Mostly one message more than before: the others keep their folded text.
        QHash<QString, std::pair<QString, QString>> folded;
        folded.reserve(messages.size());
        for (const ChatMessage &message : messages) {
            const auto known = entry.foldedTexts.constFind(message.id);
            if (known != entry.foldedTexts.constEnd() && known->first == message.text)
                folded.insert(message.id, *known);
            else
                folded.insert(message.id, {message.text, TextSearch::folded(message.text)});
        }
        entry.foldedTexts = std::move(folded);
        entry.foldedFrom = messages;
    }
    return std::any_of(entry.foldedTexts.cbegin(), entry.foldedTexts.cend(),
                       [this](const std::pair<QString, QString> &text) { return text.second.contains(m_foldedQuery); });
}

void ConversationListModel::applyRows(const ChatState &state, bool rematchAll)
{
    if (rematchAll) {
        for (const auto &entry : std::as_const(m_entries))
            entry->matchKnown = false;
    }
    if (m_order.size() != size_t(m_entries.size()))
        sortOrder();
    QList<QString> listed;
    listed.reserve(qsizetype(m_order.size()));
    for (Entry *entry : m_order) {
        if (matchesFilter(*entry) && matchesQuery(*entry, state))
            listed.append(entry->conversation.id);
    }
    applyKeys(listed, [this](const QString &key) {
        const auto found = m_entries.constFind(key);
        return found != m_entries.constEnd() && (*found)->rowChanged;
    });
    for (Entry *entry : m_order)
        entry->rowChanged = false;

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
        return badgeText(shown->unread);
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
