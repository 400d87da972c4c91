#include "controllers/KeyedListModel.h"

#include <QSet>

int KeyedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

void KeyedListModel::applyKeys(const QList<QString> &keys, const std::function<bool(const QString &)> &changed)
{
    const qsizetype before = m_keys.size();
    const QSet<QString> old(m_keys.cbegin(), m_keys.cend());
    removeMissing(keys);
    moveAndInsert(keys);
    QList<QString> inserted;
    for (const QString &key : keys) {
        if (!old.contains(key))
            inserted.append(key);
    }
    reportChanged(changed, inserted);
    if (m_keys.size() != before)
        Q_EMIT countChanged();
}

void KeyedListModel::removeMissing(const QList<QString> &keys)
{
    const QSet<QString> wanted(keys.cbegin(), keys.cend());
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

void KeyedListModel::moveAndInsert(const QList<QString> &keys)
{
    // What is left are rows that stay: each either is in place already, moves up to
    // its place, or the place takes a run of new rows.
    QSet<QString> present(m_keys.cbegin(), m_keys.cend());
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
        for (qsizetype i = at; i < end; ++i) {
            m_keys.insert(i, keys.at(i));
            present.insert(keys.at(i));
        }
        endInsertRows();
        at = end - 1;
    }
}

void KeyedListModel::reportChanged(const std::function<bool(const QString &)> &changed,
                                   const QList<QString> &inserted)
{
    const QSet<QString> fresh(inserted.cbegin(), inserted.cend());
    // A run of neighbouring changed rows is one report.
    qsizetype first = -1;
    for (qsizetype row = 0; row <= m_keys.size(); ++row) {
        const bool report = row < m_keys.size() && !fresh.contains(m_keys.at(row)) && changed(m_keys.at(row));
        if (report && first < 0)
            first = row;
        if (!report && first >= 0) {
            Q_EMIT dataChanged(index(int(first)), index(int(row - 1)));
            first = -1;
        }
    }
}
