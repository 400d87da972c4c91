#pragma once

#include "theme/AppTheme.h"

#include <QObject>
#include <QSettings>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The user's preferences, in the program's settings file. The settings window writes
// them through here, so every reader hears of a change at once.
//
// The file is "Quillo/Quillo.conf" in the user's configuration folder
// (~/.config/Quillo/Quillo.conf). Earlier versions kept it in a folder named
// "Unknown Organization"; the first start finds it there and moves it.
class Preferences : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Preferences belong to the program")
    Q_PROPERTY(AppTheme::Choice appTheme READ appTheme WRITE setAppTheme NOTIFY appThemeChanged)
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled WRITE setNotificationsEnabled NOTIFY
                   notificationsEnabledChanged)
    Q_PROPERTY(bool notificationPreview READ notificationPreview WRITE setNotificationPreview NOTIFY
                   notificationPreviewChanged)
    Q_PROPERTY(bool notificationSound READ notificationSound WRITE setNotificationSound NOTIFY
                   notificationSoundChanged)

public:
    // `settings` defaults to the program's own settings file.
    explicit Preferences(std::unique_ptr<QSettings> settings = {}, QObject *parent = nullptr);
    ~Preferences() override;

    static QString defaultFilePath();

    AppTheme::Choice appTheme() const;
    void setAppTheme(AppTheme::Choice theme);
    bool notificationsEnabled() const;
    void setNotificationsEnabled(bool enabled);
    bool notificationPreview() const;
    void setNotificationPreview(bool preview);
    bool notificationSound() const;
    void setNotificationSound(bool sound);

    // A switch counts as off only when it holds false: absent or anything else is on.
    // The INI format hands a stored false back as the text "false".
    static bool isOn(const QVariant &value);

Q_SIGNALS:
    void appThemeChanged();
    void notificationsEnabledChanged();
    void notificationPreviewChanged();
    void notificationSoundChanged();

private:
    bool readSwitch(const QString &key) const;
    bool writeSwitch(const QString &key, bool on);

    std::unique_ptr<QSettings> m_settings;
};
