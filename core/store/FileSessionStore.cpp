#include "store/FileSessionStore.h"

#include "store/KeychainCredentialVault.h"
#include "wire/DecodingError.h"
#include "wire/JsonFields.h"
#include "wire/WireCoding.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>

#include <future>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QFile::Permissions OwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions OwnerOnlyFolder = OwnerOnlyFile | QFile::ExeOwner;

// What "sessione.json" holds. The token is never written into it; a file of an older
// version may still carry one.
struct CredentialsFile {
    QString server;
    std::optional<QString> token;
    QString userID;

    static CredentialsFile readJson(JsonReader &reader);
    void writeJson(JsonWriter &writer) const;
};

constexpr auto credentialsFileFields = std::tuple{
    JsonFields::required("server"_L1, &CredentialsFile::server),
    JsonFields::optional("token"_L1, &CredentialsFile::token),
    JsonFields::required("userID"_L1, &CredentialsFile::userID),
};

CredentialsFile CredentialsFile::readJson(JsonReader &reader)
{
    return JsonFields::readFields<CredentialsFile>(reader, credentialsFileFields);
}

void CredentialsFile::writeJson(JsonWriter &writer) const
{
    JsonFields::writeFields(writer, *this, credentialsFileFields);
}

std::optional<QByteArray> readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Decoded straight from the page cache through a mapping, which spares copying a large
// state into memory first; read whole where the file cannot be mapped. The store only
// ever puts a new file in place of the old one, so a mapped file never changes.
std::optional<ChatState> decodeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        if (const uchar *mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr)
            return WireCoding::decode<ChatState>(QByteArrayView(mapped, file.size()));
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return WireCoding::decode<ChatState>(bytes);
    } catch (const DecodingError &) {
    }
    return std::nullopt;
}

// Keeps an unreadable file under a new name, so the next save cannot destroy what it
// still holds (an unsent outbox, for one).
void moveAside(const QString &path)
{
    const QString stem =
        path + u".illeggibile-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss"_s);
    QString target = stem;
    for (int attempt = 2; QFileInfo::exists(target); ++attempt)
        target = stem + u'-' + QString::number(attempt);
    QFile::rename(path, target);
}

} // namespace

FileSessionStore::FileSessionStore(QUrl directory)
    : FileSessionStore(std::move(directory), std::make_shared<KeychainCredentialVault>())
{
}

FileSessionStore::FileSessionStore(QUrl directory, std::shared_ptr<CredentialVault> vault)
    : m_directory(std::move(directory))
    , m_directoryPath(m_directory.toLocalFile())
    , m_credentialsPath(QDir(m_directoryPath).filePath(u"sessione.json"_s))
    , m_vault(std::move(vault))
{
    m_queue.setObjectName(u"com.vedazave.quillo.store"_s);
    m_queue.setMaxThreadCount(1);
    m_queue.setThreadPriority(QThread::LowPriority);
}

FileSessionStore::~FileSessionStore()
{
    m_queue.waitForDone();
}

QUrl FileSessionStore::defaultDirectory()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QUrl::fromLocalFile(QDir(data).filePath(u"Quillo"_s) + u'/');
}

QString FileSessionStore::sanitizedFileKey(const QString &key)
{
    QString kept;
    for (const uint scalar : key.toUcs4()) {
        switch (QChar::category(char32_t(scalar))) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
            kept.append(QChar::fromUcs4(scalar));
            break;
        default:
            if (scalar == u'-')
                kept.append(u'-');
        }
    }
    return kept;
}

QUrl FileSessionStore::stateFileURL(const QString &key) const
{
    return QUrl::fromLocalFile(QDir(m_directoryPath).filePath(u"chat-"_s + sanitizedFileKey(key) + u".json"_s));
}

// Runs the work on the queue after everything queued before it and waits for it.
template<class Work>
auto FileSessionStore::runOnQueue(Work work)
{
    std::packaged_task<std::invoke_result_t<Work>()> task(std::move(work));
    auto result = task.get_future();
    enqueue([&task] { task(); });
    return result.get();
}

// Work other than a save: a save queued after it must run after it too.
void FileSessionStore::enqueue(std::function<void()> work)
{
    {
        std::lock_guard lock(m_waitingMutex);
        m_waitingSave.reset();
    }
    m_queue.start(std::move(work));
}

std::optional<SessionCredentials> FileSessionStore::loadCredentials()
{
    return runOnQueue([this] { return readCredentials(); });
}

bool FileSessionStore::saveCredentials(const SessionCredentials &credentials)
{
    return runOnQueue([this, &credentials] { return writeCredentials(credentials); });
}

void FileSessionStore::clearCredentials()
{
    runOnQueue([this] {
        QFile::remove(m_credentialsPath);
        m_vault->remove();
    });
}

std::optional<ChatState> FileSessionStore::loadState(const QString &key)
{
    const QString path = stateFileURL(key).toLocalFile();
    return runOnQueue([this, &path] { return readState(path); });
}

void FileSessionStore::saveState(const ChatState &state, const QString &key, qsizetype messageLimit)
{
    StateSave save{state, stateFileURL(key).toLocalFile(), messageLimit};
    std::lock_guard lock(m_waitingMutex);
    if (m_waitingSave && (*m_waitingSave)->path == save.path) {
        // The replaced copy is released outside the lock, with `save`.
        std::swap(**m_waitingSave, save);
        return;
    }
    auto waiting = std::make_shared<std::optional<StateSave>>(std::move(save));
    m_waitingSave = waiting;
    m_queue.start([this, waiting] {
        std::optional<StateSave> taken;
        {
            std::lock_guard lock(m_waitingMutex);
            taken = std::exchange(*waiting, std::nullopt);
            if (m_waitingSave == waiting)
                m_waitingSave.reset();
        }
        // Trimmed while it is written, straight into the file.
        writeProtected(
            [&](QIODevice &file) {
                JsonWriter writer(&file);
                taken->state.writeJson(writer, taken->messageLimit);
                return writer.finish();
            },
            taken->path);
    });
}

void FileSessionStore::clearState(const QString &key)
{
    const QString path = stateFileURL(key).toLocalFile();
    runOnQueue([&path] { QFile::remove(path); });
}

void FileSessionStore::flush()
{
    runOnQueue([] {});
}

QFuture<std::optional<SavedSession>> FileSessionStore::loadSessionInBackground()
{
    auto promise = std::make_shared<QPromise<std::optional<SavedSession>>>();
    promise->start();
    enqueue([this, promise] {
        promise->addResult(readSession());
        promise->finish();
    });
    return promise->future();
}

std::optional<SessionCredentials> FileSessionStore::readCredentials()
{
    const auto bytes = readWhole(m_credentialsPath);
    if (!bytes)
        return std::nullopt;
    CredentialsFile file;
    try {
        file = WireCoding::decode<CredentialsFile>(*bytes);
    } catch (const DecodingError &) {
        return std::nullopt;
    }
    const QUrl server(file.server, QUrl::StrictMode);
    if (file.server.isEmpty() || !server.isValid())
        return std::nullopt;
    const std::optional<QString> legacyToken = std::exchange(file.token, std::nullopt);

    const CredentialVault::Reading entry = m_vault->read();
    if (legacyToken) {
        // An older version kept the token in the file. The entry wins over it; without
        // an entry the token moves into the vault, and leaves the file only once there.
        // A vault that failed to answer may hold a newer token: leave both alone.
        const bool moved = entry.outcome == CredentialVault::Outcome::Found
            || (entry.outcome == CredentialVault::Outcome::NotFound && m_vault->write(*legacyToken));
        if (moved)
            writeProtected(WireCoding::encode(file), m_credentialsPath);
    }

    if (entry.outcome == CredentialVault::Outcome::Found)
        return SessionCredentials{server, entry.secret, file.userID};
    if (legacyToken)
        return SessionCredentials{server, *legacyToken, file.userID};
    return std::nullopt;
}

bool FileSessionStore::writeCredentials(const SessionCredentials &credentials)
{
    if (!m_vault->write(credentials.token))
        return false;
    const CredentialsFile file{credentials.server.toString(QUrl::FullyEncoded), std::nullopt, credentials.userID};
    if (writeProtected(WireCoding::encode(file), m_credentialsPath))
        return true;
    // The entry now holds this sign-in's token while the file may still name another
    // account's server: forget both rather than pair them at the next start.
    m_vault->remove();
    QFile::remove(m_credentialsPath);
    return false;
}

std::optional<ChatState> FileSessionStore::readState(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    if (std::optional<ChatState> state = decodeFile(path))
        return state;
    moveAside(path);
    return std::nullopt;
}

std::optional<SavedSession> FileSessionStore::readSession()
{
    std::optional<SessionCredentials> credentials = readCredentials();
    if (!credentials)
        return std::nullopt;
    std::optional<ChatState> state = readState(stateFileURL(credentials->userID).toLocalFile());
    return SavedSession{std::move(*credentials), std::move(state)};
}

bool FileSessionStore::writeProtected(const QByteArray &bytes, const QString &path) const
{
    return writeProtected([&](QIODevice &file) { return file.write(bytes) == bytes.size(); }, path);
}

bool FileSessionStore::writeProtected(const std::function<bool(QIODevice &)> &write, const QString &path) const
{
    if (!makeDirectory())
        return false;
    QSaveFile file(path);
    // Unbuffered, so a failed write shows at write(): Qt 6.4's commit() misses one that
    // happens while it flushes a buffer, and would put a cut file in place of the old.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // A new file starts with the umask's mode; it is owner-only before it holds a byte.
    if (!file.setPermissions(OwnerOnlyFile) || !write(file) || !file.commit())
        return false;
    QFile::setPermissions(path, OwnerOnlyFile);
    return true;
}

// Creates every missing folder of the path owner-only; existing ones keep their mode.
bool FileSessionStore::makeDirectory() const
{
    QStringList missing;
    for (QDir folder(QDir::cleanPath(m_directoryPath)); !folder.exists(); folder.setPath(QFileInfo(folder.path()).path())) {
        missing.prepend(folder.path());
        if (folder.isRoot())
            return false;
    }
    for (const QString &folder : std::as_const(missing)) {
        // mkdir applies the umask to the mode it is given, hence the second call.
        if (!QDir().mkdir(folder, OwnerOnlyFolder) && !QFileInfo(folder).isDir())
            return false;
        QFile::setPermissions(folder, OwnerOnlyFolder);
    }
    return true;
}
