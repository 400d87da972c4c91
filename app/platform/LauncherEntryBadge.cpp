#include "platform/LauncherEntryBadge.h"

#include <QDBusMessage>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

LauncherEntryBadge::LauncherEntryBadge(QDBusConnection bus, QString desktopFileName)
    : m_bus(std::move(bus))
    , m_appURI(u"application://"_s + desktopFileName + u".desktop"_s)
{
}

void LauncherEntryBadge::setCount(qint64 count)
{
    if (m_shown == count)
        return;
    m_shown = count;
    QDBusMessage update = QDBusMessage::createSignal(u"/com/vedazave/Quillo/launcher"_s,
                                                     u"com.canonical.Unity.LauncherEntry"_s, u"Update"_s);
    const QVariantMap properties{
        {u"count"_s, QVariant::fromValue<qint64>(count)},
        {u"count-visible"_s, count > 0},
    };
    update << m_appURI << properties;
    m_bus.send(update);
}
