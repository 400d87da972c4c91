/*
 * Builds users, messages, conversations and whole states whose values follow from their arguments,
 * so a test can work out the expected result by hand. The larger builders are composed of the
 * smaller ones, up to stateWith, which yields a complete state to act on. seqs and range then give
 * the actual and the expected sequence numbers the same list type for comparison. The overloads
 * and declarations after the namespace let Qt Test print the result types and carry them in data
 * rows.
 */
#pragma once

// Small builders for chat state tests: a signed-in user "me", and conversations
// whose cached messages are given as a range of sequence numbers.

#include "state/ChatState.h"

#include <QTest>

#include <numeric>

namespace ChatStateFixture {

using namespace Qt::Literals::StringLiterals;

inline const QString meID = u"me"_s;
inline const QString otherID = u"u2"_s;

// UTC keeps the times the same in whatever zone the tests run.
inline QDateTime at(int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute, second, ms), Qt::UTC);
}

inline User user(const QString &id, const QString &name = {}, Role role = Role::Staff)
{
    User made;
    made.id = id;
    // Without a name the id stands in, so user(u"u2"_s) is also named "u2".
    made.name = name.isEmpty() ? id : name;
    made.role = role;
    return made;
}

// A client user of the company `clientID`.
inline User clientUser(const QString &id, const QString &name, const QString &clientID)
{
    User made = user(id, name, Role::Client);
    made.clientID = clientID;
    return made;
}

inline ChatMessage message(const QString &conversationID, qint64 seq, const QString &authorID = otherID,
                           qint64 revision = 0)
{
    ChatMessage made;
    // Both identifiers derive from the conversation and seq: "c" and 3 give "c-3" and
    // "client-c-3". Two calls with the same arguments therefore describe the same message.
    made.id = conversationID + u'-' + QString::number(seq);
    made.clientID = u"client-"_s + made.id;
    made.conversationID = conversationID;
    made.seq = seq;
    made.authorID = authorID;
    made.text = u"testo %1"_s.arg(seq);
    // The remainder keeps the date in range for huge sequence numbers: 7 gives 12:00:07, but
    // 100000 gives 12:00:00 again, so time follows seq only within one block of 100000.
    made.sentAt = at(12, 0, 0).addSecs(seq % 100000);
    made.revision = revision;
    return made;
}

// Messages first..last inclusive; empty when last < first.
inline QList<ChatMessage> run(const QString &conversationID, qint64 first, qint64 last)
{
    QList<ChatMessage> made;
    for (qint64 seq = first; seq <= last; ++seq) {
        made.append(message(conversationID, seq));
        if (seq == last) // never step past the largest seq
            break;
    }
    return made;
}

inline Conversation conversation(const QString &id, qint64 lastSeq = 0, qint64 revision = 0)
{
    Conversation made;
    made.id = id;
    made.title = u"Conversazione "_s + id;
    made.lastSeq = lastSeq;
    made.revision = revision;
    return made;
}

inline PendingMessage pending(const QString &clientID, const QString &conversationID = u"c"_s)
{
    return PendingMessage{clientID, conversationID, u"ciao"_s, at(11, 0, 0), std::nullopt, std::nullopt};
}

// A state signed in as "me" with conversation "c" caching first..last (nothing when last < first),
// its lastSeq being `lastSeq` or, when 0, the last cached seq.
inline ChatState stateWith(qint64 first, qint64 last, qint64 lastSeq = 0)
{
    ChatState state;
    state.me = user(meID);
    state.users.insert(meID, *state.me);
    state.users.insert(otherID, user(otherID));
    const QList<ChatMessage> cached = run(u"c"_s, first, last);
    // With first 3 and last 5, lastSeq becomes 5; passing 9 as well leaves the cache four messages
    // behind the conversation.
    Conversation c = conversation(u"c"_s, lastSeq != 0 ? lastSeq : (cached.isEmpty() ? 0 : last));
    // An empty cache leaves no entry at all under the conversation's id, not an entry with an
    // empty list.
    if (!cached.isEmpty())
        state.messages.insert(c.id, cached);
    state.conversations.insert(c.id, c);
    return state;
}

inline QList<qint64> seqs(const QList<ChatMessage> &messages)
{
    QList<qint64> result;
    for (const ChatMessage &held : messages)
        result.append(held.seq);
    return result;
}

// Both ends are included: 3 and 5 give 3, 4, 5. The list is empty when last < first.
inline QList<qint64> range(qint64 first, qint64 last)
{
    QList<qint64> result;
    for (qint64 seq = first; seq <= last; ++seq)
        result.append(seq);
    return result;
}

} // namespace ChatStateFixture

// Outside the namespace so that Qt Test finds it by argument-dependent lookup. Qt Test releases
// the text with delete[], which is why even fixed words go through qstrdup.
inline char *toString(const InsertResult &result)
{
    switch (result.kind()) {
    case InsertResult::Kind::Gap:
        return qstrdup(QByteArray("gap(after: " + QByteArray::number(*result.gapAfter()) + ')').constData());
    case InsertResult::Kind::Added:
        return qstrdup("added");
    case InsertResult::Kind::Duplicate:
        return qstrdup("duplicate");
    case InsertResult::Kind::Older:
        return qstrdup("older");
    case InsertResult::Kind::UnknownConversation:
        return qstrdup("unknownConversation");
    }
    return qstrdup("?");
}

inline char *toString(const HistoryDirection &direction)
{
    switch (direction.kind()) {
    case HistoryDirection::Kind::Newer:
        return qstrdup(QByteArray("newer(after: " + QByteArray::number(*direction.after()) + ')').constData());
    case HistoryDirection::Kind::Older:
        return qstrdup(QByteArray("older(before: " + QByteArray::number(*direction.before()) + ')').constData());
    case HistoryDirection::Kind::Latest:
        return qstrdup("latest");
    }
    return qstrdup("?");
}

// "none" means no direction at all, as distinct from "latest", which is a direction.
inline char *toString(const std::optional<HistoryDirection> &direction)
{
    return direction ? toString(*direction) : qstrdup("none");
}

// A QVariant can hold these types only once they are declared, as the columns of a data-driven
// test require.
Q_DECLARE_METATYPE(InsertResult)
Q_DECLARE_METATYPE(std::optional<HistoryDirection>)
Q_DECLARE_METATYPE(std::optional<qint64>)
