#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

#include <optional>

// The desktop's light or dark preference, from the XDG desktop portal's
// "org.freedesktop.appearance" "color-scheme" setting; followed while it changes.
class ColorSchemePortal : public QObject
{
    Q_OBJECT

public:
    enum class Scheme { NoPreference, Dark, Light };

    explicit ColorSchemePortal(QDBusConnection bus, QObject *parent = nullptr);

    // Absent until the portal answered, and for good without a portal.
    std::optional<Scheme> scheme() const { return m_scheme; }

Q_SIGNALS:
    void schemeChanged();

private Q_SLOTS:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void setScheme(const QVariant &value);

    QDBusConnection m_bus;
    std::optional<Scheme> m_scheme;
};
