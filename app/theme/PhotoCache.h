#pragma once

#include <QCache>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

// Profile photos for the avatars: "data:" photos decoded off the UI thread, web photos
// fetched, both kept within a byte budget and shrunk to what an avatar can show.
class PhotoCache : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype photoByteLimit = 2 * 1024 * 1024;
    static constexpr qsizetype cacheByteBudget = 48 * 1024 * 1024;
    static constexpr int largestSide = 256;

    explicit PhotoCache(QObject *parent = nullptr);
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

Q_SIGNALS:
    void loaded(const QString &key);

private:
    void decode(const QString &key, QByteArray bytes);
    void fetch(const QString &key, const QUrl &address);
    void store(const QString &key, const QImage &image);

    QCache<QString, QImage> m_images;
    QSet<QString> m_loading;
    QSet<QString> m_failed;
    QNetworkAccessManager *m_network = nullptr;
};
