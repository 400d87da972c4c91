/*
 * Chooses the line by the kind of conversation first and by the signed-in user's role second.
 * Names and presence are read from the state at the moment of the call, so the text doesn't follow
 * later changes.
 */
#include "text/ChatSubtitle.h"

#include "state/ChatState.h"
#include "text/PersonName.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

QString groupSubtitle(const Conversation &conversation, const ChatState &state)
{
    const QList<User> members = state.members(conversation.id);
    QStringList names;
    qsizetype othersOnline = 0;
    for (const User &member : members) {
        // While the signed-in user is unknown, no member becomes "tu" and all who are online
        // count. Otherwise, with the user and Anna online out of three: "tu, Anna, Luca · 1
        // online".
        const bool isMe = state.me && member.id == state.me->id;
        names.append(isMe ? u"tu"_s : firstName(member.name));
        if (!isMe && state.online.contains(member.id))
            ++othersOnline;
    }
    QString subtitle = names.join(u", "_s);
    if (othersOnline > 0)
        subtitle += u" · "_s + QString::number(othersOnline) + u" online"_s;
    return subtitle;
}

QString companySubtitle(const QString &clientID, const ChatState &state)
{
    const QList<User> people = state.clientUsers(clientID);
    if (people.isEmpty())
        return u"Nessuno ha ancora attivato l'invito"_s;
    QList<User> online;
    for (const User &person : people) {
        if (state.online.contains(person.id))
            online.append(person);
    }
    // Presence comes before the total: of three people, one online gives a name, two give "2
    // persone online", none gives "3 persone".
    if (online.size() == 1)
        return online.first().name + u" è online"_s;
    if (online.size() > 1)
        return QString::number(online.size()) + u" persone online"_s;
    if (people.size() == 1)
        return people.first().name;
    return QString::number(people.size()) + u" persone"_s;
}

} // namespace

QString chatSubtitle(const Conversation &conversation, const ChatState &state)
{
    if (conversation.isGroup())
        return groupSubtitle(conversation, state);
    // Guards the dereference of clientID below.
    if (!conversation.clientID)
        return {};
    if (state.me && state.me->role == Role::Client)
        return staffPresence(state);
    return companySubtitle(*conversation.clientID, state);
}

QString staffPresence(const ChatState &state)
{
    return state.isStaffOnline() ? u"Lo staff è online"_s : u"Ti risponderemo appena possibile"_s;
}
