#include "store/KeychainCredentialVault.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QThread>

#include <future>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// QtKeychain runs its jobs one at a time through a process-wide executor that lives
// in the thread of the first job and learns of each job's end through that thread's
// event loop. Jobs started from changing threads (one per store, a test's own) would
// stall that executor for good, so every job runs on this one thread, which runs its
// event loop until the application object goes away.
class KeychainThread
{
public:
    static QObject *context()
    {
        QMutexLocker lock(&s_mutex);
        if (!s_context) {
            s_thread = new QThread;
            s_thread->setObjectName(u"keychain"_s);
            s_context = new QObject;
            s_context->moveToThread(s_thread);
            s_thread->start();
            qAddPostRoutine(stop);
        }
        return s_context;
    }

private:
    static void stop()
    {
        QMutexLocker lock(&s_mutex);
        s_thread->quit();
        s_thread->wait();
        delete s_context;
        delete s_thread;
        s_context = nullptr;
        s_thread = nullptr;
    }

    static inline QMutex s_mutex;
    static inline QThread *s_thread = nullptr;
    static inline QObject *s_context = nullptr;
};

// Builds a job with make() on the keychain thread, starts it and waits for its end;
// conclude() turns the finished job into the answer.
template<class Result, class Make, class Conclude>
Result runJob(Make make, Conclude conclude, Result timedOut)
{
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> answer = promise->get_future();
    QMetaObject::invokeMethod(
        KeychainThread::context(),
        [make, conclude, promise] {
            QKeychain::Job *job = make();
            job->setInsecureFallback(false);
            QObject::connect(job, &QKeychain::Job::finished, job,
                             [conclude, promise](QKeychain::Job *finished) { promise->set_value(conclude(*finished)); });
            job->start();
        },
        Qt::QueuedConnection);
    if (answer.wait_for(KeychainCredentialVault::answerTimeout) != std::future_status::ready)
        return timedOut;
    return answer.get();
}

} // namespace

KeychainCredentialVault::KeychainCredentialVault()
    : KeychainCredentialVault(u"com.vedazave.quillo"_s, u"session-token"_s)
{
}

KeychainCredentialVault::KeychainCredentialVault(QString service, QString key)
    : m_service(std::move(service))
    , m_key(std::move(key))
{
}

CredentialVault::Reading KeychainCredentialVault::read()
{
    return runJob<Reading>(
        [service = m_service, key = m_key]() -> QKeychain::Job * {
            auto *job = new QKeychain::ReadPasswordJob(service);
            job->setKey(key);
            return job;
        },
        [](QKeychain::Job &job) -> Reading {
            switch (job.error()) {
            case QKeychain::NoError:
                return {Outcome::Found, static_cast<QKeychain::ReadPasswordJob &>(job).textData()};
            case QKeychain::EntryNotFound:
                return {Outcome::NotFound, {}};
            default:
                return {Outcome::Failed, {}};
            }
        },
        Reading{Outcome::Failed, {}});
}

bool KeychainCredentialVault::write(const QString &secret)
{
    return runJob<bool>(
        [service = m_service, key = m_key, secret]() -> QKeychain::Job * {
            auto *job = new QKeychain::WritePasswordJob(service);
            job->setKey(key);
            job->setTextData(secret);
            return job;
        },
        [](QKeychain::Job &job) { return job.error() == QKeychain::NoError; }, false);
}

void KeychainCredentialVault::remove()
{
    runJob<bool>(
        [service = m_service, key = m_key]() -> QKeychain::Job * {
            auto *job = new QKeychain::DeletePasswordJob(service);
            job->setKey(key);
            return job;
        },
        [](QKeychain::Job &job) { return job.error() == QKeychain::NoError; }, false);
}
