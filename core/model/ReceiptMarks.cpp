/*
 * Keeps the marks in one list sorted by user id, one entry for each user, so a lookup is a binary
 * search. Reads and removals go through constFind(), writes through operator[] or an append at the
 * end, and each of them preserves the order that lowerBound() relies on.
 */
#include "model/ReceiptMarks.h"

#include <algorithm>

ReceiptMarks::ReceiptMarks(std::initializer_list<Entry> entries)
{
    m_entries.reserve(qsizetype(entries.size()));
    for (const Entry &entry : entries)
        insert(entry.first, entry.second);
}

QList<ReceiptMarks::Entry>::const_iterator ReceiptMarks::lowerBound(const QString &userID) const
{
    return std::lower_bound(m_entries.cbegin(), m_entries.cend(), userID,
                            [](const Entry &entry, const QString &id) { return entry.first < id; });
}

ReceiptMarks::const_iterator ReceiptMarks::constFind(const QString &userID) const
{
    const auto at = lowerBound(userID);
    // The lower bound may be a neighbour: with marks for "a" and "c", a search for "b" lands on
    // "c".
    return const_iterator(at != m_entries.cend() && at->first == userID ? at : m_entries.cend());
}

qint64 ReceiptMarks::value(const QString &userID, qint64 fallback) const
{
    const auto at = constFind(userID);
    return at == cend() ? fallback : at.value();
}

QList<QString> ReceiptMarks::keys() const
{
    QList<QString> keys;
    keys.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        keys.append(entry.first);
    return keys;
}

void ReceiptMarks::insert(const QString &userID, qint64 seq)
{
    // Marks mostly come in order, each after the last.
    if (m_entries.isEmpty() || m_entries.constLast().first < userID) {
        m_entries.emplaceBack(userID, seq);
        return;
    }
    // Replaces the stored mark without comparing, so a lower seq overwrites a higher one.
    operator[](userID) = seq;
}

qint64 &ReceiptMarks::operator[](const QString &userID)
{
    // An index outlives the detaching or reallocation that the calls below may cause; an iterator
    // would not.
    const qsizetype at = lowerBound(userID) - m_entries.cbegin();
    if (at == m_entries.size() || m_entries.at(at).first != userID)
        m_entries.insert(at, Entry(userID, 0));
    return m_entries[at].second;
}

qsizetype ReceiptMarks::remove(const QString &userID)
{
    const auto at = constFind(userID);
    if (at == cend())
        return 0;
    m_entries.remove(at.m_at - m_entries.cbegin());
    return 1;
}
