/*
 * Finds texts by their bytes with linear probing: a search starts at the hash masked to the table
 * size and steps on, wrapping round, until a match or an empty slot. find and insert must get the
 * hash that hashOf gives for the same bytes.
 */
#include "wire/IdentifierTable.h"

#include <QHashFunctions>

#include <cstring>

namespace {

// Must be a power of two, since size - 1 serves as the bit mask.
constexpr size_t firstSlots = 1024;

} // namespace

IdentifierTable::IdentifierTable()
    : m_seed(QHashSeed::globalSeed())
{
}

size_t IdentifierTable::hashOf(QByteArrayView bytes) const
{
    return qHashBits(bytes.data(), size_t(bytes.size()), m_seed);
}

// The result points into the slots, so an insert that grows the table invalidates it.
const QString *IdentifierTable::find(QByteArrayView bytes, size_t hash) const
{
    if (m_slots.empty())
        return nullptr;
    const size_t mask = m_slots.size() - 1;
    // Ends because at least half the slots are empty.
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot &slot = m_slots[at];
        if (slot.size < 0)
            return nullptr;
        if (slot.hash == hash && slot.size == bytes.size()
            && std::memcmp(slot.data, bytes.data(), size_t(bytes.size())) == 0)
            return &slot.text;
    }
}

void IdentifierTable::insert(QByteArrayView bytes, size_t hash, const QString &text)
{
    // With 1024 slots, the 513th entry doubles them: 513 * 2 exceeds 1024.
    if (size_t(m_count + 1) * 2 > m_slots.size())
        grow();
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    while (m_slots[at].size >= 0)
        at = (at + 1) & mask;
    m_slots[at] = {bytes.data(), bytes.size(), hash, text};
    ++m_count;
}

void IdentifierTable::grow()
{
    std::vector<Slot> old(m_slots.empty() ? firstSlots : m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    // A new mask moves the entries' places; the stored hashes spare reading their bytes again.
    for (Slot &slot : old) {
        if (slot.size < 0)
            continue;
        size_t at = slot.hash & mask;
        while (m_slots[at].size >= 0)
            at = (at + 1) & mask;
        m_slots[at] = std::move(slot);
    }
}
