#include "controllers/KeyedListModel.h"

int KeyedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

void KeyedListModel::applyKeys(const QList<QString> &keys, const QSet<QString> &changed)
{
    const qsizetype before = m_keys.size();
    if (keys != m_keys) {
        QSet<QString> present(m_keys.cbegin(), m_keys.cend());
        const QSet<QString> wanted(keys.cbegin(), keys.cend());
        // What stays kept its report; what comes new needs none.
        QSet<QString> kept = changed;
        kept.intersect(present);
        removeMissing(wanted);
        present.intersect(wanted);
        moveAndInsert(keys, present);
        for (const QString &key : std::as_const(kept)) {
            if (const int row = rowOf(key); row >= 0)
                Q_EMIT dataChanged(index(row), index(row));
        }
    } else {
        for (const QString &key : changed) {
            if (const int row = rowOf(key); row >= 0)
                Q_EMIT dataChanged(index(row), index(row));
        }
    }
    if (m_keys.size() != before)
        Q_EMIT countChanged();
}

void KeyedListModel::removeMissing(const QSet<QString> &wanted)
{
    // From the end, a run of unwanted rows at a time.
    for (qsizetype last = m_keys.size() - 1; last >= 0; --last) {
        if (wanted.contains(m_keys.at(last)))
            continue;
        qsizetype first = last;
        while (first > 0 && !wanted.contains(m_keys.at(first - 1)))
            --first;
        beginRemoveRows(QModelIndex(), int(first), int(last));
        m_keys.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }
}

void KeyedListModel::moveAndInsert(const QList<QString> &keys, QSet<QString> &present)
{
    // What is left are rows that stay: each either is in place already, moves up to
    // its place, or the place takes a run of new rows.
    for (qsizetype at = 0; at < keys.size(); ++at) {
        const QString &key = keys.at(at);
        if (at < m_keys.size() && m_keys.at(at) == key)
            continue;
        if (present.contains(key)) {
            const qsizetype from = m_keys.indexOf(key, at + 1);
            beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(at));
            m_keys.move(from, at);
            endMoveRows();
            continue;
        }
        qsizetype end = at;
        while (end < keys.size() && !present.contains(keys.at(end)))
            ++end;
        beginInsertRows(QModelIndex(), int(at), int(end - 1));
        for (qsizetype i = at; i < end; ++i)
            m_keys.insert(i, keys.at(i));
        endInsertRows();
        at = end - 1;
    }
}
