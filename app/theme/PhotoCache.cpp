#include "theme/PhotoCache.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr auto fetchTimeout = std::chrono::seconds(20);

bool isDataPhoto(const QString &photo)
{
    return photo.startsWith(u"data:") && photo.contains(u',');
}

QImage decodedPhoto(const QByteArray &bytes)
{
    QImage image;
    if (!image.loadFromData(bytes))
        return {};
    if (image.width() > PhotoCache::largestSide || image.height() > PhotoCache::largestSide)
        image = image.scaled(PhotoCache::largestSide, PhotoCache::largestSide, Qt::KeepAspectRatioByExpanding,
                             Qt::SmoothTransformation);
    return image;
}

qsizetype costOf(const QImage &image)
{
    return std::max<qsizetype>(1, image.sizeInBytes());
}

} // namespace

PhotoCache::PhotoCache(QObject *parent)
    : QObject(parent)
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
    if (cacheKey.isEmpty() || m_failed.contains(cacheKey))
        return {};
    if (const QImage *cached = m_images.object(cacheKey))
        return *cached;
    if (m_loading.contains(cacheKey))
        return {};

    if (isDataPhoto(photo)) {
        const QStringView payload = QStringView(photo).sliced(photo.indexOf(u',') + 1);
        // Base64 grows by a third: a payload this long holds more than the limit.
        if (payload.size() / 4 * 3 > photoByteLimit) {
            m_failed.insert(cacheKey);
            return {};
        }
        const auto decoded = QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            m_failed.insert(cacheKey);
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
    m_loading.insert(key);
    QPointer<PhotoCache> self(this);
    QThreadPool::globalInstance()->start([self, key, bytes = std::move(bytes)] {
        const QImage image = decodedPhoto(bytes);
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
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > photoByteLimit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, key, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            store(key, {});
            return;
        }
        decode(key, reply->readAll());
    });
}

void PhotoCache::store(const QString &key, const QImage &image)
{
    m_loading.remove(key);
    if (image.isNull())
        m_failed.insert(key);
    else
        m_images.insert(key, new QImage(image), costOf(image));
    Q_EMIT loaded(key);
}
