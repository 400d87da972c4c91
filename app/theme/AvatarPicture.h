#pragma once

#include "theme/AvatarKind.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The picture of an avatar, clipped to its outline: the photo when it can be shown,
// else the placeholder colour picked by `seed`. The placeholder's initials or group
// symbol are drawn over it in QML from `initials` and `showsGroupSymbol`.
class AvatarPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString seed READ seed WRITE setSeed NOTIFY seedChanged)
    Q_PROPERTY(AvatarKind::Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString photo READ photo WRITE setPhoto NOTIFY photoChanged)
    Q_PROPERTY(QUrl origin READ origin WRITE setOrigin NOTIFY originChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY nameChanged)
    Q_PROPERTY(bool showsGroupSymbol READ showsGroupSymbol NOTIFY showsGroupSymbolChanged)
    Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY hasPhotoChanged)

public:
    static constexpr double chamferCut = 0.26;

    explicit AvatarPicture(QQuickItem *parent = nullptr);

    // Up to two upper-cased first characters of the words of `name`, split at white
    // space and "&"; "?" when there are none.
    static QString initials(const QString &name);
    // djb2 over the UTF-8 bytes, wrapping at 64 bits; picks one of the eight colours.
    static QColor color(const QString &seed);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString seed() const { return m_seed; }
    void setSeed(const QString &seed);
    AvatarKind::Kind kind() const { return m_kind; }
    void setKind(AvatarKind::Kind kind);
    QString photo() const { return m_photo; }
    void setPhoto(const QString &photo);
    QUrl origin() const { return m_origin; }
    void setOrigin(const QUrl &origin);
    QString initials() const { return initials(m_name); }
    bool showsGroupSymbol() const;
    bool hasPhoto() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void nameChanged();
    void seedChanged();
    void kindChanged();
    void photoChanged();
    void originChanged();
    void showsGroupSymbolChanged();
    void hasPhotoChanged();

private:
    void reloadPhoto();
    void setImage(const QImage &image);

    QString m_name;
    QString m_seed;
    AvatarKind::Kind m_kind = AvatarKind::Person;
    QString m_photo;
    QUrl m_origin;
    QString m_photoKey;
    QImage m_image;
};
