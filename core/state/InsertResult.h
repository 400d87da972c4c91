#pragma once

#include <QtGlobal>

#include <optional>

// What inserting one message from the server did to the cached run.
class InsertResult
{
public:
    enum class Kind { Gap, Added, Duplicate, Older, UnknownConversation };

    // Beyond the cached run by more than one; `after` is the last cached seq. Not cached.
    static InsertResult gap(qint64 after) { return {Kind::Gap, after}; }
    // Cached as the new last message, or as the first of an empty list.
    static InsertResult added() { return {Kind::Added, 0}; }
    // Inside the cached run; the cached copy was replaced unless it has the higher revision.
    static InsertResult duplicate() { return {Kind::Duplicate, 0}; }
    // Before the cached run; not cached.
    static InsertResult older() { return {Kind::Older, 0}; }
    static InsertResult unknownConversation() { return {Kind::UnknownConversation, 0}; }

    Kind kind() const { return m_kind; }
    std::optional<qint64> gapAfter() const { return m_kind == Kind::Gap ? std::optional(m_after) : std::nullopt; }

    friend bool operator==(const InsertResult &, const InsertResult &) = default;

private:
    InsertResult(Kind kind, qint64 after)
        : m_kind(kind)
        , m_after(after)
    {
    }

    Kind m_kind;
    qint64 m_after;
};
