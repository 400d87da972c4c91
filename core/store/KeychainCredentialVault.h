#pragma once

#include "store/CredentialVault.h"

#include <QString>

#include <chrono>

// The vault of the freedesktop Secret Service, through QtKeychain. Never falls back
// to QtKeychain's plaintext file: without a Secret Service every call fails.
class KeychainCredentialVault final : public CredentialVault
{
public:
    // The application's one token entry.
    KeychainCredentialVault();
    KeychainCredentialVault(QString service, QString key);

    Reading read() override;
    bool write(const QString &secret) override;
    void remove() override;

    // A service that never answers (a prompt nobody can see) fails the call after this.
    static constexpr std::chrono::seconds answerTimeout{30};

private:
    QString m_service;
    QString m_key;
};
