/*
 * Builds a ChatState in memory, with no server or session. organization() makes the users,
 * companies and conversations that the chosen viewer has, and post() then adds messages to that
 * state one at a time. The fixed ids tie the parts together and let a test look them up.
 */
#pragma once

// A small organisation as the workspace shows it, signed in as staff or as a client:
// "Orvel" with two staff members, three client companies (one without people), the
// direct conversation of each and one group of four.

#include "state/ChatState.h"

#include <QDateTime>

namespace OrganizationFixture {

using namespace Qt::Literals::StringLiterals;

// The ids of people need their two-character prefix, which person() cuts off.
inline const QString giulia = u"u-giulia"_s;
inline const QString marco = u"u-marco"_s;
inline const QString paolo = u"u-paolo"_s;
inline const QString sara = u"u-sara"_s;
inline const QString rinaldi = u"k-rinaldi"_s;
inline const QString conti = u"k-conti"_s;
inline const QString galli = u"k-galli"_s;
inline const QString rinaldiChat = u"c-rinaldi"_s;
inline const QString contiChat = u"c-conti"_s;
inline const QString galliChat = u"c-galli"_s;
inline const QString group = u"g-cantiere"_s;

inline QDateTime minute(int minutes)
{
    // Counts from a fixed nine o'clock in UTC, so results don't depend on the clock or time zone:
    // minute(90) is 10:30. Widening to qint64 first keeps the multiplication from overflowing.
    return QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC).addSecs(qint64(minutes) * 60);
}

inline User person(const QString &id, const QString &name, Role role, const std::optional<QString> &clientID = {})
{
    User made;
    made.id = id;
    made.name = name;
    // "u-giulia" gives "giulia" before the @; an id shorter than two characters would break
    // sliced().
    made.email = id.sliced(2) + u"@example.com"_s;
    made.role = role;
    made.clientID = clientID;
    return made;
}

inline Conversation direct(const QString &id, const QString &clientID, const QString &title)
{
    // The kind and the members keep their defaults; only the group sets them.
    Conversation made;
    made.id = id;
    made.clientID = clientID;
    made.title = title;
    return made;
}

// Adds a message as the last one of its conversation, cached and read by its author.
inline ChatMessage post(ChatState &state, const QString &conversationID, const QString &authorID,
                        const QString &text, const QDateTime &sentAt)
{
    // An unknown id would create an empty conversation here, so organization() has to have added
    // it before.
    Conversation &conversation = state.conversations[conversationID];
    ChatMessage message;
    message.conversationID = conversationID;
    // Raises the conversation's count and numbers the message in one step. With lastSeq at 4 in
    // "c-rinaldi", the message gets seq 5, id "c-rinaldi-5" and clientID "cl-c-rinaldi-5".
    message.seq = ++conversation.lastSeq;
    message.id = conversationID + u'-' + QString::number(message.seq);
    message.clientID = u"cl-"_s + message.id;
    message.authorID = authorID;
    message.text = text;
    message.sentAt = sentAt;
    conversation.lastMessage = message;
    // Only the author's read position moves; for the others the message lies beyond theirs.
    conversation.reads[authorID] = message.seq;
    state.messages[conversationID].append(message);
    return message;
}

// Signed in as Giulia (staff) or as Paolo (client of Edilizia Rinaldi); nothing posted.
inline ChatState organization(Role viewer = Role::Staff)
{
    ChatState state;
    state.organization = u"Orvel"_s;
    for (const User &user : {person(giulia, u"Giulia Ferraris"_s, Role::Staff),
                             person(marco, u"Marco Bellini"_s, Role::Staff),
                             person(paolo, u"Paolo Rinaldi"_s, Role::Client, rinaldi),
                             person(sara, u"Sara Conti"_s, Role::Client, conti)})
        state.users.insert(user.id, user);
    // A copy taken from users, so they must be inserted first, and later changes to users don't
    // reach it.
    state.me = state.users.value(viewer == Role::Staff ? giulia : paolo);
    state.clients.insert(rinaldi, ClientCompany{rinaldi, u"Edilizia Rinaldi"_s, u"Cantiere di via Roma."_s,
                                                minute(0)});
    // Staff get three companies and four conversations; a client gets one company and two
    // conversations, its own and the group. The users are the same four for both.
    if (viewer == Role::Staff) {
        state.clients.insert(conti, ClientCompany{conti, u"Studio Conti"_s, std::nullopt, minute(0)});
        state.clients.insert(galli, ClientCompany{galli, u"Ferramenta Galli"_s, std::nullopt, minute(0)});
        state.conversations.insert(contiChat, direct(contiChat, conti, u"Studio Conti"_s));
        state.conversations.insert(galliChat, direct(galliChat, galli, u"Ferramenta Galli"_s));
    }
    state.conversations.insert(rinaldiChat, direct(rinaldiChat, rinaldi, u"Edilizia Rinaldi"_s));
    Conversation cantiere;
    cantiere.id = group;
    cantiere.kind = ConversationKind::Group;
    cantiere.title = u"Cantiere via Roma"_s;
    // Sara belongs to another company than Paolo, so a client's group also has a member from
    // outside its own company.
    cantiere.memberIDs = QList<QString>{giulia, marco, paolo, sara};
    state.conversations.insert(group, cantiere);
    return state;
}

} // namespace OrganizationFixture
