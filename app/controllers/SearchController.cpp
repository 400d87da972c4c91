/*
 * Finds the messages of one conversation that contain the search text and keeps track of the
 * active one. A new text, conversation or open state, or a change reported by m_current, leads to
 * recompute, which builds the list of keys from scratch out of the session's chat state. The
 * active match is held as a bare index, m_match, and read through activeIndex, which fits it to
 * the list as it is now.
 */
#include "controllers/SearchController.h"

#include "controllers/TimelineModel.h"
#include "model/AppModel.h"
#include "session/ChatSession.h"
#include "text/TextFolding.h"

SearchController::SearchController(QObject *parent)
    : QObject(parent)
{
    connect(&m_current, &CurrentSession::changed, this, &SearchController::recompute);
}

void SearchController::setModel(AppModel *model)
{
    if (m_current.setModel(model))
        Q_EMIT modelChanged();
}

void SearchController::setConversationID(const QString &conversationID)
{
    if (m_conversationID == conversationID)
        return;
    m_conversationID = conversationID;
    Q_EMIT conversationIDChanged();
    recompute();
}

void SearchController::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    // The list has to be built first, since the newest match is its last index: with 4 matches
    // m_match becomes 3.
    recompute();
    // Every new text starts at the newest match.
    m_match = m_matches.isEmpty() ? 0 : int(m_matches.size()) - 1;
    Q_EMIT queryChanged();
    Q_EMIT matchesChanged();
}

QString SearchController::trimmedQuery() const
{
    // While the search is closed the text counts as empty, so recompute finds nothing.
    return m_searching ? m_query.trimmed() : QString();
}

int SearchController::activeIndex() const
{
    // The list can shrink without m_match being touched: at 4 with 3 matches left, this gives 2.
    return m_matches.isEmpty() ? 0 : std::min(m_match, int(m_matches.size()) - 1);
}

QString SearchController::activeKey() const
{
    return m_matches.isEmpty() ? QString() : m_matches.at(activeIndex());
}

bool SearchController::hasOlder() const
{
    return m_current.session() && m_current.session()->state().hasMoreHistory(m_conversationID);
}

bool SearchController::showsStatus() const
{
    qsizetype start = 0;
    qsizetype end = m_query.size();
    while (start < end && (m_query.at(start) == u' ' || m_query.at(start) == u'\t'))
        ++start;
    while (end > start && (m_query.at(end - 1) == u' ' || m_query.at(end - 1) == u'\t'))
        --end;
    return end > start;
}

void SearchController::toggle()
{
    m_searching = !m_searching;
    Q_EMIT searchingChanged();
    if (!m_searching)
        setQuery({});
    // setQuery returns early when the text was already empty, and opening does not call it, so the
    // list is built here under the new m_searching.
    recompute();
}

void SearchController::close()
{
    setQuery({});
    if (!m_searching)
        return;
    m_searching = false;
    Q_EMIT searchingChanged();
    recompute();
}

void SearchController::step(int direction)
{
    if (!m_matches.isEmpty()) {
        const int n = int(m_matches.size());
        // The remainder keeps the sign of direction and stays above -n, so adding n rules out a
        // negative index: from 0 of 3, a step of -1 gives (0 - 1 + 3) % 3 = 2.
        m_match = (activeIndex() + direction % n + n) % n;
        Q_EMIT matchesChanged();
    }
    Q_EMIT stepped();
}

void SearchController::loadOlder()
{
    if (m_current.session())
        m_current.session()->ensureHistory(m_conversationID);
}

void SearchController::recompute()
{
    QStringList matches;
    const QString needle = TextFolding::fold(trimmedQuery());
    if (m_current.session() && !needle.isEmpty()) {
        const ChatState &state = m_current.session()->state();
        const QString myID = state.me ? state.me->id : QString();
        for (const ChatMessage &message : state.messages.value(m_conversationID)) {
            if (message.isDeleted() || !TextFolding::fold(message.text).contains(needle))
                continue;
            matches.append(TimelineModel::messageKey(state.me && message.authorID == myID, message.authorID,
                                                     message.clientID));
        }
    }
    m_matches = matches;
    // Sent even for an unchanged list, because hasOlder is announced by this signal too.
    Q_EMIT matchesChanged();
}
