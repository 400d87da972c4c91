#pragma once

#include "store/CredentialVault.h"
#include "store/SessionStore.h"

#include <QByteArray>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The session store on disk: "sessione.json" and one "chat-<key>.json" per user in
// one folder, the token in the protected credential store. Every piece of file and
// credential work runs on the store's own one-thread queue, in the order submitted;
// the synchronous calls wait for their turn, so a load sees every save queued before
// it. None may be called from work running on that queue.
class FileSessionStore final : public SessionStore
{
public:
    // The token goes to the desktop's Secret Service.
    explicit FileSessionStore(QUrl directory);
    FileSessionStore(QUrl directory, std::shared_ptr<CredentialVault> vault);
    // Waits for the queued saves: they keep the store until they have run.
    ~FileSessionStore() override;

    FileSessionStore(const FileSessionStore &) = delete;
    FileSessionStore &operator=(const FileSessionStore &) = delete;

    // The per-user application data folder with "Quillo" appended.
    static QUrl defaultDirectory();
    // Only Unicode letters, marks and numbers of any script and "-" are kept, so a key
    // never leads outside the folder; it may come out empty.
    static QString sanitizedFileKey(const QString &key);

    QUrl directory() const { return m_directory; }
    QUrl stateFileURL(const QString &key) const;
    // "sessione.json": where there is none, nothing was saved.
    QUrl credentialsFileURL() const { return QUrl::fromLocalFile(m_credentialsPath); }

    std::optional<SessionCredentials> loadCredentials() override;
    bool saveCredentials(const SessionCredentials &credentials) override;
    void clearCredentials() override;
    std::optional<ChatState> loadState(const QString &key) override;
    void saveState(const ChatState &state, const QString &key, qsizetype messageLimit) override;
    void clearState(const QString &key) override;
    void flush() override;
    QFuture<std::optional<SavedSession>> loadSessionInBackground() override;

private:
    struct StateSave {
        ChatState state;
        QString path;
        qsizetype messageLimit;
    };
    // A queued save, while it waits for its turn.
    using WaitingSave = std::shared_ptr<std::optional<StateSave>>;

    template<class Work>
    auto runOnQueue(Work work);
    void enqueue(std::function<void()> work);

    std::optional<SessionCredentials> readCredentials();
    bool writeCredentials(const SessionCredentials &credentials);
    std::optional<ChatState> readState(const QString &path);
    std::optional<SavedSession> readSession();
    bool writeProtected(const QByteArray &bytes, const QString &path) const;
    // `write` puts the file's bytes into the open file and says whether that worked.
    bool writeProtected(const std::function<bool(QIODevice &)> &write, const QString &path) const;
    bool makeDirectory() const;

    const QUrl m_directory;
    const QString m_directoryPath;
    const QString m_credentialsPath;
    const std::shared_ptr<CredentialVault> m_vault;
    QThreadPool m_queue;
    std::mutex m_waitingMutex;
    // The last work queued, while it is a save that has not started: a newer save of the
    // same file takes its place.
    WaitingSave m_waitingSave;
};
