#pragma once

#include <QString>

// One secret text kept in the desktop's protected credential store. Every call blocks
// until the store has answered and never throws.
class CredentialVault
{
public:
    enum class Outcome { Found, NotFound, Failed };

    struct Reading {
        Outcome outcome = Outcome::Failed;
        QString secret; // empty unless Found
    };

    virtual ~CredentialVault() = default;

    // A locked or unreachable store may answer NotFound although an entry exists.
    virtual Reading read() = 0;
    // Adds the entry or replaces it; true only when the store has taken it.
    virtual bool write(const QString &secret) = 0;
    // Deletes the entry; a missing entry or a failure goes unreported.
    virtual void remove() = 0;
};
