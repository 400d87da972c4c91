/*
 * Answers photo requests from memory and starts loading what it lacks, so the first request gets a
 * null image and `loaded` tells when to ask again. `image` hands inline data to `decode` and
 * passes other references through `fetch`, whose reply goes on to `decode`. Decoding runs on the
 * global thread pool and comes back to `store` by a queued call on the application object's
 * thread. The key containers have no lock, so the cache must be used on that thread too.
 */
#include "theme/PhotoCache.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr auto fetchTimeout = std::chrono::seconds(20);

// Without a comma there is no payload: such a reference is no data photo, resolves to no address
// and so gets an empty key.
bool isDataPhoto(const QString &photo)
{
    return photo.startsWith(u"data:") && photo.contains(u',');
}

QImage decodedPhoto(const QByteArray &bytes)
{
    QImage image;
    if (!image.loadFromData(bytes))
        return {};
    // The shorter side becomes 256 and the longer may stay above it, so a square crop remains
    // sharp: 1024x512 turns into 512x256.
    if (image.width() > PhotoCache::largestSide || image.height() > PhotoCache::largestSide)
        image = image.scaled(PhotoCache::largestSide, PhotoCache::largestSide, Qt::KeepAspectRatioByExpanding,
                             Qt::SmoothTransformation);
    return image;
}

qsizetype costOf(const QImage &image)
{
    // Counted in bytes, the unit of the budget given to m_images.
    return std::max<qsizetype>(1, image.sizeInBytes());
}

} // namespace

PhotoCache::PhotoCache(std::chrono::milliseconds retryPause, QObject *parent)
    : QObject(parent)
    , m_retryPause(retryPause)
    , m_images(cacheByteBudget)
{
}

PhotoCache &PhotoCache::shared()
{
    static PhotoCache cache;
    return cache;
}

QUrl PhotoCache::resolvePhotoURL(const QString &photo, const QUrl &origin)
{
    if (photo.isEmpty() || photo.startsWith(u"data:"))
        return {};
    if (photo.startsWith(u"https://")) {
        const QUrl address(photo, QUrl::StrictMode);
        return address.isValid() ? address : QUrl();
    }
    if (photo.startsWith(u"http://")) {
        // Plain http only where the chat itself travels in the clear, from its own host.
        const QUrl address(photo, QUrl::StrictMode);
        if (address.isValid() && origin.scheme() == u"ws" && !origin.host().isEmpty()
            && address.host().compare(origin.host(), Qt::CaseInsensitive) == 0)
            return address;
        return {};
    }
    if (!origin.isValid() || origin.isEmpty() || origin.scheme() == u"local")
        return {};
    // Beside a host, a path must begin with a slash to make a valid address.
    if (!origin.host().isEmpty() && !photo.startsWith(u'/'))
        return {};
    QUrl address = origin;
    address.setScheme(origin.scheme() == u"ws" ? u"http"_s : u"https"_s);
    address.setPath(photo, QUrl::DecodedMode);
    address.setQuery(QString());
    address.setFragment(QString());
    return address.isValid() ? address : QUrl();
}

QString PhotoCache::key(const QString &photo, const QUrl &origin)
{
    if (isDataPhoto(photo))
        return photo;
    return resolvePhotoURL(photo, origin).toString(QUrl::FullyEncoded);
}

QImage PhotoCache::image(const QString &photo, const QUrl &origin)
{
    const QString cacheKey = key(photo, origin);
    if (cacheKey.isEmpty() || m_undecodable.contains(cacheKey))
        return {};
    if (const QImage *cached = m_images.object(cacheKey))
        return *cached;
    if (m_loading.contains(cacheKey))
        return {};
    // No timer watches the pause; the first request after it has run out drops the entry and
    // fetches again.
    if (const auto waiting = m_unreachable.constFind(cacheKey); waiting != m_unreachable.constEnd()) {
        if (!waiting->hasExpired())
            return {};
        m_unreachable.erase(waiting);
    }

    if (isDataPhoto(photo)) {
        // isDataPhoto has made sure that the comma is there.
        const QStringView payload = QStringView(photo).sliced(photo.indexOf(u',') + 1);
        // Base64 grows by a third: a payload this long holds more than the limit.
        if (payload.size() / 4 * 3 > photoByteLimit) {
            // Refused before any loading began, so `loaded` is not emitted; the null answer is
            // final.
            m_undecodable.insert(cacheKey);
            return {};
        }
        const auto decoded = QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            m_undecodable.insert(cacheKey);
            return {};
        }
        decode(cacheKey, *decoded);
        return {};
    }
    fetch(cacheKey, QUrl(cacheKey, QUrl::StrictMode));
    return {};
}

void PhotoCache::decode(const QString &key, QByteArray bytes)
{
    // A fetched key is already in the set and stays there until `store`, so requests meanwhile
    // start no second load.
    m_loading.insert(key);
    QPointer<PhotoCache> self(this);
    QThreadPool::globalInstance()->start([self, key, bytes = std::move(bytes)] {
        const QImage image = decodedPhoto(bytes);
        // The cache may be gone by the time the job ends, so the call goes to the application
        // object, and the pointer is tested only there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, key, image] {
                if (self)
                    self->store(key, image);
            },
            Qt::QueuedConnection);
    });
}

void PhotoCache::fetch(const QString &key, const QUrl &address)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_loading.insert(key);
    QNetworkRequest request(address);
    request.setTransferTimeout(std::chrono::duration_cast<std::chrono::milliseconds>(fetchTimeout).count());
    // A redirect must not lead from https to a plain address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    // abort() ends in `finished` with an error like any failure; the flag, set before it, tells an
    // oversized photo from an unreachable one.
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64) {
        if (received > photoByteLimit) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, key, reply, tooLarge] {
        reply->deleteLater();
        // A photo over the limit is no better on the next try.
        if (*tooLarge)
            store(key, {});
        else if (reply->error() != QNetworkReply::NoError)
            unreachable(key);
        else
            decode(key, reply->readAll());
    });
}

void PhotoCache::store(const QString &key, const QImage &image)
{
    m_loading.remove(key);
    // A null image stands for a failed decoding as well as for a download over the limit.
    if (image.isNull())
        m_undecodable.insert(key);
    else
        m_images.insert(key, new QImage(image), costOf(image));
    // Emitted once the containers are up to date, since a receiver may call `image` right away.
    Q_EMIT loaded(key);
}

void PhotoCache::unreachable(const QString &key)
{
    m_loading.remove(key);
    m_unreachable.insert(key, QDeadlineTimer(m_retryPause));
    Q_EMIT loaded(key);
}

void PhotoCache::retryUnreachable()
{
    // Copied and cleared before the signals: receivers that call `image` must find no pause left,
    // and may change the table during the loop.
    const QList<QString> keys = m_unreachable.keys();
    m_unreachable.clear();
    for (const QString &key : keys)
        Q_EMIT loaded(key);
}
