/*
 * Finds accounts by email, hashes passwords, makes session tokens and stores new accounts. Each
 * account gets its own random salt, so equal passwords give different hashes.
 */
#include "demo/LocalServer.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

constexpr int saltLength = 16;
constexpr int tokenLength = 32;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

} // namespace

// Scans all accounts, ignoring case and outer spaces in the query. The result is a copy: changing
// it doesn't change the stored account.
std::optional<LocalServer::Account> LocalServer::account(const QString &email) const
{
    const QString key = email.trimmed().toLower();
    for (const Account &candidate : m_accounts) {
        if (candidate.user.email && candidate.user.email->toLower() == key)
            return candidate;
    }
    return std::nullopt;
}

QByteArray LocalServer::hashPassword(const QString &password, const QByteArray &salt)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(password.toUtf8());
    return hash.result();
}

QString LocalServer::makeToken()
{
    // 32 bytes give 43 characters once the single padding sign is dropped.
    return QString::fromLatin1(randomBytes(tokenLength).toBase64(QByteArray::Base64UrlEncoding
                                                                   | QByteArray::OmitTrailingEquals));
}

void LocalServer::storeAccount(const User &user, const QString &password)
{
    const QByteArray salt = randomBytes(saltLength);
    m_accounts.insert(user.id, Account{user, salt, hashPassword(password, salt)});
    // These indexes must follow every new account, since staff broadcasts go by m_staffIDs.
    if (user.role == Role::Staff)
        m_staffIDs.insert(user.id);
    if (user.clientID)
        m_usersByClient[*user.clientID].insert(user.id);
    else
        m_usersWithoutClient.insert(user.id);
}
