/*
 * Builds the list of people who can be picked and sends the picks as one create or update request.
 * refresh reads the inputs, the chat state and the working flag, rebuilds the candidates and then
 * decides m_canSubmit. submit relies on that cached answer, so whatever affects it has to be
 * followed by a refresh, as toggle and setWorking do. perform reports either finished or an error,
 * and in both cases ends the working state if the controller is still there.
 */
#include "controllers/GroupEditorController.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"
#include "state/SortOrder.h"
#include "support/ChatError.h"
#include "text/Blanks.h"
#include "text/TextFolding.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

GroupEditorController::GroupEditorController(QObject *parent)
    : StateController(parent)
{
}

void GroupEditorController::setMode(Mode mode)
{
    setInput(m_mode, mode, &GroupEditorController::modeChanged);
}

void GroupEditorController::setConversationID(const QString &conversationID)
{
    setInput(m_conversationID, conversationID, &GroupEditorController::modeChanged);
}

QString GroupEditorController::title() const
{
    return m_mode == Create ? u"Nuovo gruppo"_s : u"Aggiungi persone"_s;
}

QString GroupEditorController::submitLabel() const
{
    return m_mode == Create ? u"Crea gruppo"_s : u"Aggiungi"_s;
}

void GroupEditorController::setName(const QString &name)
{
    setInput(m_name, name, &GroupEditorController::nameChanged);
}

void GroupEditorController::setSearch(const QString &search)
{
    setInput(m_search, search, &GroupEditorController::searchChanged);
}

QString GroupEditorController::countText() const
{
    return m_chosen.size() == 1 ? u"1 persona scelta"_s : QString::number(m_chosen.size()) + u" persone scelte"_s;
}

bool GroupEditorController::canSubmit() const
{
    return m_canSubmit;
}

QString GroupEditorController::memberDetail(const User &user, const ChatState &state)
{
    if (user.role == Role::Staff)
        return u"Staff"_s;
    if (user.clientID) {
        const auto company = state.clients.constFind(*user.clientID);
        if (company != state.clients.cend())
            return company->name;
    }
    return u"Cliente"_s;
}

void GroupEditorController::toggle(const QString &userID)
{
    // remove reports whether the id was there, so one lookup both unticks and tells that a tick is
    // due.
    if (!m_chosen.remove(userID))
        m_chosen.insert(userID);
    Q_EMIT chosenChanged();
    refresh();
}

void GroupEditorController::refresh()
{
    const ChatState &current = state();
    QSet<QString> excluded{current.me ? current.me->id : QString()};
    // Present members are left out only when adding; an unknown group, or one without a member
    // list, excludes nobody beyond the signed-in user.
    if (m_mode == AddMembers) {
        const auto group = current.conversations.constFind(m_conversationID);
        if (group != current.conversations.cend() && group->memberIDs)
            excluded.unite(QSet<QString>(group->memberIDs->cbegin(), group->memberIDs->cend()));
    }
    const QString query = TextFolding::fold(trimmedBlanks(m_search));

    // Holds the sort keys next to the person, so each is made once per candidate and not again for
    // every comparison.
    struct Candidate {
        PersonListModel::Person person;
        std::u32string detailKey;
        std::u32string nameKey;
    };
    std::vector<Candidate> candidates;
    for (const User &user : current.users) {
        if (excluded.contains(user.id))
            continue;
        const QString detail = memberDetail(user, current);
        // Query and text go through the same folding. A company's name finds its people through
        // the detail; an empty query lets everyone through.
        if (!query.isEmpty() && !TextFolding::fold(user.name).contains(query)
            && !TextFolding::fold(detail).contains(query))
            continue;
        PersonListModel::Person person{user, current.online.contains(user.id), detail};
        // The search hides rows without touching m_chosen: with two people ticked and one filtered
        // out, countText still says 2 and both are sent.
        person.isChosen = m_chosen.contains(user.id);
        candidates.push_back({person, SortOrder::nameKey(detail), SortOrder::nameKey(user.name)});
    }
    // Staff first; then by detail (the company), then by name, in plain text order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        const bool aStaff = a.person.user.role == Role::Staff;
        const bool bStaff = b.person.user.role == Role::Staff;
        if (aStaff != bStaff)
            return aStaff;
        if (a.detailKey != b.detailKey)
            return a.detailKey < b.detailKey;
        return a.nameKey < b.nameKey;
    });
    QList<PersonListModel::Person> people;
    people.reserve(qsizetype(candidates.size()));
    for (const Candidate &candidate : candidates)
        people.append(candidate.person);
    m_candidates.setPeople(people);

    // A new group needs a name that is not just blanks, added members do not: one pick and a name
    // of two spaces give false for Create and true for AddMembers, if no request is running.
    const bool canSubmit = !m_working && !m_chosen.isEmpty()
                           && (m_mode == AddMembers || !trimmedBlanks(m_name).isEmpty());
    if (canSubmit != m_canSubmit) {
        m_canSubmit = canSubmit;
        Q_EMIT canSubmitChanged();
    }
}

void GroupEditorController::submit()
{
    if (!m_canSubmit)
        return;
    // Its refresh turns m_canSubmit off, so a second submit during the wait stops at the check
    // above.
    setWorking(true);
    setError({});
    perform(this, model(), m_mode, m_conversationID, m_name, QList<QString>(m_chosen.cbegin(), m_chosen.cend()));
}

QCoro::Task<> GroupEditorController::perform(QPointer<GroupEditorController> self, QPointer<AppModel> model, Mode mode,
                                             QString conversationID, QString name, QList<QString> chosen)
{
    try {
        if (!model)
            throw ChatError::notConnected();
        ChatSession *session = model->session();
        if (mode == Create) {
            const QString created = co_await session->createGroup(name, chosen);
            // The new group is selected even when the sheet has closed meanwhile.
            if (model)
                model->setSelectedConversationID(created);
            if (self)
                Q_EMIT self->created(created);
        } else {
            const QList<QString> none;
            const std::optional<QString> keepName;
            co_await session->updateGroup(conversationID, keepName, chosen, none);
        }
        // Checked again after the wait: the sheet may have gone, or a handler of created may have
        // destroyed the controller.
        if (!self)
            co_return;
        Q_EMIT self->finished();
        self->setWorking(false);
    } catch (const ChatError &failure) {
        if (!self)
            co_return;
        self->setError(failure.errorDescription());
        // Runs refresh, which allows another try with the name and picks still in place.
        self->setWorking(false);
    }
}

void GroupEditorController::setWorking(bool working)
{
    if (m_working == working)
        return;
    m_working = working;
    Q_EMIT workingChanged();
    refresh();
}

void GroupEditorController::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
