#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

// The identifiers one reading has met, by their bytes, so that equal ones share one
// text. Asked at every identifier of a long reading: open addressing with the bytes
// compared in place, which QHash's node walk and out-of-line comparison make costlier.
class IdentifierTable
{
public:
    IdentifierTable();

    // The text met before for `bytes`, or null.
    const QString *find(QByteArrayView bytes, size_t hash) const;
    // `bytes` must stay valid while the table lives; not yet in it.
    void insert(QByteArrayView bytes, size_t hash, const QString &text);
    // Hashes as QHash would, with the process's seed.
    size_t hashOf(QByteArrayView bytes) const;

private:
    struct Slot {
        const char *data = nullptr;
        qsizetype size = -1; // -1: empty
        size_t hash = 0;
        QString text;
    };

    void grow();

    size_t m_seed;
    std::vector<Slot> m_slots; // a power of two of them, at most half used
    qsizetype m_count = 0;
};
