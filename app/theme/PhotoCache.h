#pragma once

#include <QCache>
#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

// Profile photos for the avatars: "data:" photos decoded off the UI thread, web photos
// fetched, both kept within a byte budget and shrunk to what an avatar can show.
// A photo that cannot be decoded is given up for the run; one that could not be
// fetched is asked for again by a later request (after a pause, so a list of avatars
// does not hammer a failing server) and at once after a reconnection.
class PhotoCache : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype photoByteLimit = 2 * 1024 * 1024;
    static constexpr qsizetype cacheByteBudget = 48 * 1024 * 1024;
    static constexpr int largestSide = 256;
    // The longest reconnection wait of a chat session.
    static constexpr std::chrono::seconds defaultRetryPause{30};

    explicit PhotoCache(std::chrono::milliseconds retryPause = defaultRetryPause, QObject *parent = nullptr);
    static PhotoCache &shared();

    // Where a photo reference is fetched from. "data:" photos and anything unsafe have
    // no address: https only, http only from a "ws" chat server's own host, and no
    // server paths for a demonstration ("local") server.
    static QUrl resolvePhotoURL(const QString &photo, const QUrl &origin);

    // The cache key of a photo, empty when it has nothing to show. A "data:" photo is its
    // own key; any other is its resolved address.
    static QString key(const QString &photo, const QUrl &origin);
    // The image when it is at hand; otherwise starts loading it and answers null,
    // announcing it with `loaded` once it is there.
    QImage image(const QString &photo, const QUrl &origin);

    // The network is back: photos that could not be fetched are announced with
    // `loaded`, so that whoever shows them asks again.
    void retryUnreachable();

Q_SIGNALS:
    // The photo of `key` is there, or will not come for now: ask `image` again.
    void loaded(const QString &key);

private:
    void decode(const QString &key, QByteArray bytes);
    void fetch(const QString &key, const QUrl &address);
    void store(const QString &key, const QImage &image);
    void unreachable(const QString &key);

    std::chrono::milliseconds m_retryPause;
    QCache<QString, QImage> m_images;
    QSet<QString> m_loading;
    QSet<QString> m_undecodable;
    // Until when a photo that could not be fetched waits for its next try.
    QHash<QString, QDeadlineTimer> m_unreachable;
    QNetworkAccessManager *m_network = nullptr;
};
