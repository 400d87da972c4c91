/*
 * Keeps an avatar's image in step with its properties and paints it. A new photo or origin renews
 * the cache key and takes what the cache returns for it; when the cache later reports that key as
 * loaded, the image is fetched again. Both paths end in one setter, which asks for a repaint and
 * signals when a photo appears or goes.
 */
#include "theme/AvatarPicture.h"

#include "support/CharacterCount.h"
#include "theme/Chamfered.h"
#include "theme/Palette.h"
#include "theme/PhotoCache.h"

#include <QPainter>
#include <QPainterPath>

AvatarPicture::AvatarPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The cache is shared, so the signal also comes for other avatars' photos; the key picks out
    // this one's.
    connect(&PhotoCache::shared(), &PhotoCache::loaded, this, [this](const QString &key) {
        if (key == m_photoKey)
            setImage(PhotoCache::shared().image(m_photo, m_origin));
    });
}

QString AvatarPicture::initials(const QString &name)
{
    QString result;
    // Words are counted rather than letters, as upper-casing can lengthen a letter ("ß" to "SS").
    // "Anna & Mario Rossi" gives "AM": the loop stops after two words.
    int pieces = 0;
    qsizetype i = 0;
    const auto separates = [](QChar c) { return c.isSpace() || c == u'&'; };
    while (pieces < 2 && i < name.size()) {
        if (separates(name.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < name.size() && !separates(name.at(end)))
            ++end;
        result += leadingCharacters(name.sliced(i, end - i), 1).toUpper();
        ++pieces;
        i = end;
    }
    return result.isEmpty() ? QStringLiteral("?") : result;
}

QColor AvatarPicture::color(const QString &seed)
{
    quint64 hash = 5381;
    // For the seed "a" the hash is 5381 * 33 + 97 = 177670, which with eight colours picks index
    // 6. The cast keeps bytes above 127 from counting as negative where char is signed.
    for (const char byte : seed.toUtf8())
        hash = hash * 33 + static_cast<unsigned char>(byte);
    const QList<QColor> &palette = Palette::avatarPalette();
    return palette.at(static_cast<qsizetype>(hash % static_cast<quint64>(palette.size())));
}

void AvatarPicture::setName(const QString &name)
{
    if (m_name == name)
        return;
    // Taken before the change, to compare afterwards: a group renamed from "Rossi" to "Rossi
    // Bianchi" goes from one initial to two and loses the symbol. No repaint is asked for, since
    // paint() does not read the name.
    const bool symbol = showsGroupSymbol();
    m_name = name;
    Q_EMIT nameChanged();
    if (symbol != showsGroupSymbol())
        Q_EMIT showsGroupSymbolChanged();
}

void AvatarPicture::setSeed(const QString &seed)
{
    if (m_seed == seed)
        return;
    m_seed = seed;
    update();
    Q_EMIT seedChanged();
}

void AvatarPicture::setKind(AvatarKind::Kind kind)
{
    if (m_kind == kind)
        return;
    const bool symbol = showsGroupSymbol();
    m_kind = kind;
    update();
    Q_EMIT kindChanged();
    if (symbol != showsGroupSymbol())
        Q_EMIT showsGroupSymbolChanged();
}

void AvatarPicture::setPhoto(const QString &photo)
{
    if (m_photo == photo)
        return;
    m_photo = photo;
    reloadPhoto();
    Q_EMIT photoChanged();
}

void AvatarPicture::setOrigin(const QUrl &origin)
{
    if (m_origin == origin)
        return;
    m_origin = origin;
    reloadPhoto();
    Q_EMIT originChanged();
}

bool AvatarPicture::showsGroupSymbol() const
{
    // A group without a name shows the symbol too, as its initials are the single "?".
    return m_kind == AvatarKind::Group && characterCount(initials(m_name)) < 2;
}

void AvatarPicture::reloadPhoto()
{
    // Set before the image is asked for, so that the loaded handler already compares with the new
    // photo.
    m_photoKey = PhotoCache::key(m_photo, m_origin);
    setImage(PhotoCache::shared().image(m_photo, m_origin));
}

void AvatarPicture::setImage(const QImage &image)
{
    // Read before m_image is replaced, since hasPhoto() looks at that very field.
    const bool had = hasPhoto();
    m_image = image;
    update();
    if (had != hasPhoto())
        Q_EMIT hasPhotoChanged();
}

void AvatarPicture::paint(QPainter *painter)
{
    const QRectF frame = boundingRect();
    QPainterPath outline;
    if (m_kind == AvatarKind::Person)
        outline.addEllipse(frame);
    else
        outline = Chamfered{chamferCut}.path(frame);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(outline);
    if (m_image.isNull()) {
        painter->fillPath(outline, color(m_seed));
        return;
    }
    // Fills the frame, keeping the aspect ratio; the clip cuts the overflow.
    const QSizeF scaled = QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
    // A photo of 200 by 100 in a frame of 50 by 50 becomes 100 by 50 and starts 25 to the left of
    // the frame, so both sides lose the same amount.
    const QRectF target(frame.center().x() - scaled.width() / 2, frame.center().y() - scaled.height() / 2,
                        scaled.width(), scaled.height());
    painter->drawImage(target, m_image);
}
