#pragma once

#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

// Per user, the highest seq a receipt of theirs has reached in a conversation. A
// conversation has a few participants: their marks sit in one list ordered by user id
// (the order of a QMap, so they are written the same), which a copy shares.
class ReceiptMarks
{
public:
    using key_type = QString;
    using mapped_type = qint64;
    using Entry = std::pair<QString, qint64>;

    class const_iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = qint64;
        using difference_type = qsizetype;
        using pointer = const qint64 *;
        using reference = const qint64 &;

        const_iterator() = default;
        const QString &key() const { return m_at->first; }
        const qint64 &value() const { return m_at->second; }
        const qint64 &operator*() const { return m_at->second; }
        const qint64 *operator->() const { return &m_at->second; }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator &operator--()
        {
            --m_at;
            return *this;
        }
        friend bool operator==(const const_iterator &, const const_iterator &) = default;

    private:
        friend class ReceiptMarks;
        explicit const_iterator(QList<Entry>::const_iterator at)
            : m_at(at)
        {
        }

        QList<Entry>::const_iterator m_at;
    };

    ReceiptMarks() = default;
    // A user named twice keeps the last mark.
    ReceiptMarks(std::initializer_list<Entry> entries);

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool contains(const QString &userID) const { return constFind(userID) != cend(); }
    qint64 value(const QString &userID, qint64 fallback = 0) const;
    QList<QString> keys() const;

    const_iterator cbegin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator cend() const { return const_iterator(m_entries.cend()); }
    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }
    const_iterator constBegin() const { return cbegin(); }
    const_iterator constEnd() const { return cend(); }
    const_iterator constFind(const QString &userID) const;
    const_iterator find(const QString &userID) const { return constFind(userID); }

    void insert(const QString &userID, qint64 seq);
    qint64 &operator[](const QString &userID);
    qsizetype remove(const QString &userID);
    void clear() { m_entries.clear(); }
    void reserve(qsizetype size) { m_entries.reserve(size); }
    void squeeze() { m_entries.squeeze(); }

    bool isSharedWith(const ReceiptMarks &other) const { return m_entries.isSharedWith(other.m_entries); }

    friend bool operator==(const ReceiptMarks &, const ReceiptMarks &) = default;

private:
    // The first entry whose user id is not below `userID`.
    QList<Entry>::const_iterator lowerBound(const QString &userID) const;

    QList<Entry> m_entries;
};
