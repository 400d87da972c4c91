/*
 * Keeps the theme and the notification switches in an INI file through QSettings. Getters read the
 * stored value on every call and hold no copy; setters write it and emit the matching signal when
 * writeSwitch() or the theme comparison reports a change. Without settings passed in, the
 * constructor opens the program's own file, after moving one from its former place.
 */
#include "model/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString appThemeKey = u"appTheme"_s;
const QString enabledKey = u"notificationsEnabled"_s;
const QString previewKey = u"notificationPreview"_s;
const QString soundKey = u"notificationSound"_s;

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Where Qt put the file while the program named no organisation.
QString formerFilePath()
{
    return configFolder() + u"/Unknown Organization/Quillo.conf"_s;
}

// Once: a file at the former place moves to `path`, unless one is there already. The
// former folder goes too when nothing else is left in it.
void moveFormerFile(const QString &path)
{
    const QString former = formerFilePath();
    if (QFileInfo::exists(path) || !QFileInfo::exists(former))
        return;
    // rename() does not create folders, so the target's folder is made first. If either step
    // fails, the former file stays where it is.
    if (!QDir().mkpath(QFileInfo(path).path()) || !QFile::rename(former, path))
        return;
    QFile::remove(former + u".lock"_s);
    QDir().rmdir(QFileInfo(former).path());
}

std::unique_ptr<QSettings> programSettings()
{
    const QString path = Preferences::defaultFilePath();
    // The move comes before QSettings opens the path, so the first reads already see the moved
    // values.
    moveFormerFile(path);
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

} // namespace

Preferences::Preferences(std::unique_ptr<QSettings> settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings ? std::move(settings) : programSettings())
{
}

QString Preferences::defaultFilePath()
{
    return configFolder() + u"/Quillo/Quillo.conf"_s;
}

Preferences::~Preferences() = default;

bool Preferences::isOn(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Only the exact text counts: "0" or "False" still reads as on, and so does the invalid value
    // of an absent key.
    if (value.typeId() == QMetaType::QString)
        return value.toString() != u"false";
    return true;
}

bool Preferences::readSwitch(const QString &key) const
{
    return isOn(m_settings->value(key));
}

bool Preferences::writeSwitch(const QString &key, bool on)
{
    // An absent key already reads as on, but writing true to it still stores it and returns true,
    // so the signal goes out.
    if (m_settings->contains(key) && readSwitch(key) == on)
        return false;
    m_settings->setValue(key, on);
    return true;
}

AppTheme::Choice Preferences::appTheme() const
{
    return AppTheme::fromRawValue(m_settings->value(appThemeKey).toString()).value_or(AppTheme::System);
}

void Preferences::setAppTheme(AppTheme::Choice theme)
{
    // Taken before the write, after which appTheme() would already return the new theme.
    const bool changed = appTheme() != theme;
    m_settings->setValue(appThemeKey, AppTheme::rawValue(theme));
    if (changed)
        Q_EMIT appThemeChanged();
}

bool Preferences::notificationsEnabled() const
{
    return readSwitch(enabledKey);
}

void Preferences::setNotificationsEnabled(bool enabled)
{
    if (writeSwitch(enabledKey, enabled))
        Q_EMIT notificationsEnabledChanged();
}

bool Preferences::notificationPreview() const
{
    return readSwitch(previewKey);
}

void Preferences::setNotificationPreview(bool preview)
{
    if (writeSwitch(previewKey, preview))
        Q_EMIT notificationPreviewChanged();
}

bool Preferences::notificationSound() const
{
    return readSwitch(soundKey);
}

void Preferences::setNotificationSound(bool sound)
{
    if (writeSwitch(soundKey, sound))
        Q_EMIT notificationSoundChanged();
}
