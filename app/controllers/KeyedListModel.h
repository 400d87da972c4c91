#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A list model whose rows are known by a key. A new list of keys is applied in place,
// with removals, moves and insertions, so that a view keeps its items, its selection
// and its scroll position; the model is never reset for a change.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int count() const { return int(m_keys.size()); }

    const QList<QString> &keys() const { return m_keys; }
    // The row of a key, -1 when it is not listed.
    Q_INVOKABLE int rowOf(const QString &key) const { return int(m_keys.indexOf(key)); }
    // The key of a row; empty outside the list.
    Q_INVOKABLE QString keyAt(int row) const { return m_keys.value(row); }

protected:
    // Brings the rows to `keys` (unique). Kept rows whose key is in `changed` are
    // reported as changed; inserted rows need no report.
    void applyKeys(const QList<QString> &keys, const QSet<QString> &changed);
    // The keys of both whose values differ.
    template<typename Value>
    static QSet<QString> changedValues(const QHash<QString, Value> &before, const QHash<QString, Value> &after)
    {
        QSet<QString> changed;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (const auto old = before.constFind(it.key()); old != before.cend() && !(*old == *it))
                changed.insert(it.key());
        }
        return changed;
    }

Q_SIGNALS:
    void countChanged();

private:
    void removeMissing(const QSet<QString> &wanted);
    void moveAndInsert(const QList<QString> &keys, QSet<QString> &present);

    QList<QString> m_keys;
};
