#pragma once

#include <QtGlobal>

#include <optional>

// Which page of a conversation's history to load.
class HistoryDirection
{
public:
    enum class Kind { Newer, Older, Latest };

    // The messages following `after`, the highest seq cached.
    static HistoryDirection newer(qint64 after) { return {Kind::Newer, after}; }
    // The messages preceding `before`, the lowest seq cached.
    static HistoryDirection older(qint64 before) { return {Kind::Older, before}; }
    // The newest messages of the conversation.
    static HistoryDirection latest() { return {Kind::Latest, 0}; }

    Kind kind() const { return m_kind; }
    std::optional<qint64> after() const { return m_kind == Kind::Newer ? std::optional(m_seq) : std::nullopt; }
    std::optional<qint64> before() const { return m_kind == Kind::Older ? std::optional(m_seq) : std::nullopt; }

    friend bool operator==(const HistoryDirection &, const HistoryDirection &) = default;

private:
    HistoryDirection(Kind kind, qint64 seq)
        : m_kind(kind)
        , m_seq(seq)
    {
    }

    Kind m_kind;
    qint64 m_seq; // 0 for latest, so equal directions compare equal
};
