/*
 * Follows the desktop's light or dark preference over D-Bus without waiting for the first answer.
 * The constructor subscribes to changes and asks for the current value; both go through
 * setScheme(), which strips the variants, maps the number and emits schemeChanged() only on a
 * difference.
 */
#include "platform/ColorSchemePortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString service = u"org.freedesktop.portal.Desktop"_s;
const QString path = u"/org/freedesktop/portal/desktop"_s;
const QString interface = u"org.freedesktop.portal.Settings"_s;
const QString group = u"org.freedesktop.appearance"_s;
const QString key = u"color-scheme"_s;

// Read() wraps the value in one more variant than SettingChanged does.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

ColorSchemePortal::ColorSchemePortal(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    // Subscribed before the read, so a change made between the two is not missed.
    m_bus.connect(service, path, interface, u"SettingChanged"_s, this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(service, path, interface, u"Read"_s);
    read << group << key;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        if (!reply.isError())
            setScheme(reply.value().variant());
    });
}

void ColorSchemePortal::onSettingChanged(const QString &changedGroup, const QString &changedKey,
                                         const QDBusVariant &value)
{
    // The portal sends this signal for other settings too.
    if (changedGroup == group && changedKey == key)
        setScheme(value.variant());
}

void ColorSchemePortal::setScheme(const QVariant &value)
{
    bool ok = false;
    const uint number = unwrapped(value).toUInt(&ok);
    // 1 is dark, 2 is light; 0, another number or a value that is not a number means no
    // preference.
    Scheme scheme = Scheme::NoPreference;
    if (ok && number == 1)
        scheme = Scheme::Dark;
    else if (ok && number == 2)
        scheme = Scheme::Light;
    // An absent m_scheme differs from NoPreference, so the first answer emits the signal even when
    // it is 0.
    if (m_scheme == scheme)
        return;
    m_scheme = scheme;
    Q_EMIT schemeChanged();
}
