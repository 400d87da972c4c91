/*
 * Projects one group out of the chat state into a title, a count and member rows, and sends its
 * rename, removal and leave requests. refresh re-reads the state, and emits changed only when a
 * cached value differs. The three actions go through run into the coroutine perform, which turns a
 * ChatError into the error text. m_removing links the two paths: removeMember and perform edit it,
 * and updateMembers marks those rows busy.
 */
#include "controllers/GroupController.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"
#include "support/ChatError.h"

using namespace Qt::Literals::StringLiterals;

GroupController::GroupController(QObject *parent)
    : StateController(parent)
{
}

void GroupController::setConversationID(const QString &conversationID)
{
    setInput(m_conversationID, conversationID, &GroupController::conversationIDChanged);
}

QString GroupController::displayTitle() const
{
    return m_exists ? m_title : u"Gruppo"_s;
}

QString GroupController::countText() const
{
    return m_count == 1 ? u"1 persona"_s : QString::number(m_count) + u" persone"_s;
}

QString GroupController::leaveMessage() const
{
    return u"Non vedrai più i messaggi di "_s + (m_exists ? m_title : u"questo gruppo"_s)
           + u". Solo lo staff può aggiungerti di nuovo."_s;
}

void GroupController::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

// Staff are told apart before the company is looked up, so a staff member's clientID has no
// effect. A known company wins over "Tu": the signed-in client of a known company reads its name.
std::optional<QString> GroupController::memberDetail(const User &member, const ChatState &state)
{
    const bool isMe = state.me && member.id == state.me->id;
    if (member.role == Role::Staff)
        return isMe ? u"Tu · staff"_s : u"Staff"_s;
    if (!member.clientID)
        return std::nullopt;
    const auto company = state.clients.constFind(*member.clientID);
    if (company != state.clients.cend())
        return company->name;
    return isMe ? std::optional(u"Tu"_s) : std::nullopt;
}

void GroupController::refresh()
{
    const ChatState &current = state();
    const auto conversation = current.conversations.constFind(m_conversationID);
    const bool exists = !m_conversationID.isEmpty() && conversation != current.conversations.cend();
    const QString title = exists ? conversation->title : QString();
    const bool isStaff = current.me && current.me->role == Role::Staff;
    const qsizetype count = current.members(m_conversationID).size();
    // Runs before the early return below: a member may come online, or change name, while title,
    // role and count stay the same.
    updateMembers();

    // Existence counts as a title change because displayTitle depends on it: an unknown group and
    // one with an empty title both have an empty m_title, yet only the first shows "Gruppo".
    const bool titleChanged = title != m_title || exists != m_exists;
    if (!titleChanged && isStaff == m_isStaff && count == m_count)
        return;
    m_exists = exists;
    m_title = title;
    m_isStaff = isStaff;
    m_count = count;
    Q_EMIT changed();
    // The field follows the title; what was typed and not sent gives way.
    if (titleChanged)
        setName(title);
}

void GroupController::updateMembers()
{
    const ChatState &current = state();
    const bool isStaff = current.me && current.me->role == Role::Staff;
    QList<PersonListModel::Person> people;
    for (const User &member : current.members(m_conversationID)) {
        PersonListModel::Person person{member, current.online.contains(member.id), memberDetail(member, current)};
        person.canRemove = isStaff && !(current.me && current.me->id == member.id);
        person.isBusy = m_removing.contains(member.id);
        people.append(person);
    }
    m_members.setPeople(people);
}

void GroupController::rename()
{
    const QString trimmed = m_name.trimmed();
    if (trimmed.isEmpty())
        return;
    // Both sides are normalized because the same letter has two spellings: "è" typed as e plus a
    // combining accent equals the single character, and no request goes out.
    if (m_exists
        && trimmed.normalized(QString::NormalizationForm_C) == m_title.normalized(QString::NormalizationForm_C))
        return;
    run(Operation::Rename, trimmed, {});
}

void GroupController::removeMember(const QString &userID)
{
    if (m_removing.contains(userID))
        return;
    // Marked before the request starts, so the row is busy at once and a second press returns
    // above; perform takes the mark off on success and on a ChatError.
    m_removing.insert(userID);
    updateMembers();
    run(Operation::Remove, std::nullopt, userID);
}

void GroupController::leave()
{
    run(Operation::Leave, std::nullopt, {});
}

void GroupController::run(Operation operation, std::optional<QString> name, QString userID)
{
    // Cleared before perform, which runs at once up to its first suspension: without a model it
    // fails inside this call, and a later clearing would erase that message.
    setError({});
    perform(this, model(), operation, m_conversationID, std::move(name), std::move(userID));
}

// Works on copies and guarded pointers because the controller and the model can be destroyed
// during the wait; a static function has no `this` to dangle.
QCoro::Task<> GroupController::perform(QPointer<GroupController> self, QPointer<AppModel> model, Operation operation,
                                       QString conversationID, std::optional<QString> name, QString userID)
{
    QString error;
    try {
        if (!model)
            throw ChatError::notConnected();
        ChatSession *session = model->session();
        // Arguments as locals: a braced temporary inside co_await is destroyed twice by GCC 12.
        const QList<QString> none;
        const QList<QString> remove{userID};
        const std::optional<QString> keepName;
        switch (operation) {
        case Operation::Rename:
            co_await session->updateGroup(conversationID, name, none, none);
            break;
        case Operation::Remove:
            co_await session->updateGroup(conversationID, keepName, none, remove);
            break;
        case Operation::Leave:
            co_await session->leaveGroup(conversationID);
            // Only the group's own selection: the user may have moved on meanwhile.
            if (model && model->selectedConversationID() == conversationID)
                model->setSelectedConversationID({});
            break;
        }
    } catch (const ChatError &failure) {
        error = failure.errorDescription();
    }
    if (!self)
        co_return;
    if (operation == Operation::Remove && self->m_removing.remove(userID))
        self->updateMembers();
    if (!error.isEmpty())
        self->setError(error);
}

void GroupController::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
