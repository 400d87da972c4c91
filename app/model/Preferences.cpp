#include "model/Preferences.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString appThemeKey = u"appTheme"_s;
const QString enabledKey = u"notificationsEnabled"_s;
const QString previewKey = u"notificationPreview"_s;
const QString soundKey = u"notificationSound"_s;

} // namespace

Preferences::Preferences(std::unique_ptr<QSettings> settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings ? std::move(settings) : std::make_unique<QSettings>())
{
}

Preferences::~Preferences() = default;

bool Preferences::isOn(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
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
