#include "platform/FreedesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString service = u"org.freedesktop.Notifications"_s;
const QString path = u"/org/freedesktop/Notifications"_s;
const QString interface = u"org.freedesktop.Notifications"_s;
const QString appName = u"Quillo"_s;

} // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, QObject *parent)
    : NotificationService(parent)
    , m_bus(std::move(bus))
{
    m_bus.connect(service, path, interface, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, u"NotificationReplied"_s, this, SLOT(onReplied(uint, QString)));
    m_bus.connect(service, path, interface, u"NotificationClosed"_s, this, SLOT(onClosed(uint, uint)));
    readCapabilities({});
}

void FreedesktopNotifications::probe(std::function<void(bool)> done)
{
    readCapabilities(std::move(done));
}

void FreedesktopNotifications::readCapabilities(std::function<void(bool)> done)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, u"GetCapabilities"_s);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, done = std::move(done)](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusPendingReply<QStringList> reply = *finished;
                m_available = !reply.isError();
                if (m_available) {
                    const QStringList capabilities = reply.value();
                    m_capabilities = QSet<QString>(capabilities.begin(), capabilities.end());
                }
                Q_EMIT ready();
                if (done)
                    done(m_available);
            });
}

void FreedesktopNotifications::show(const DesktopNotification &notification, std::function<void(uint)> shown)
{
    QStringList actions{defaultAction, u"Apri"_s};
    QVariantMap hints{
        {u"category"_s, u"im.received"_s},
        {u"desktop-entry"_s, QStringLiteral(QUILLO_APP_ID)},
        {u"x-quillo-thread"_s, notification.thread},
    };
    if (supportsInlineReply()) {
        actions << replyAction << u"Rispondi"_s;
        hints.insert(u"x-kde-reply-placeholder-text"_s, u"Scrivi una risposta"_s);
        hints.insert(u"x-kde-reply-submit-button-text"_s, u"Invia"_s);
    } else {
        actions << replyWindowAction << u"Rispondi"_s;
    }
    if (notification.withSound)
        hints.insert(u"sound-name"_s, u"message-new-instant"_s);
    else
        hints.insert(u"suppress-sound"_s, true);

    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, u"Notify"_s);
    call << appName << uint(0) << QString() << notification.summary << notification.body << actions << hints
         << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, shown = std::move(shown)](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                const uint id = reply.isError() ? 0 : reply.value();
                if (id != 0)
                    m_ours.insert(id);
                shown(id);
            });
}

void FreedesktopNotifications::close(uint id)
{
    if (!m_ours.contains(id))
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, u"CloseNotification"_s);
    call << id;
    m_bus.asyncCall(call);
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString &action)
{
    if (m_ours.contains(id))
        Q_EMIT actionInvoked(id, action);
}

void FreedesktopNotifications::onReplied(uint id, const QString &text)
{
    if (m_ours.contains(id))
        Q_EMIT replied(id, text);
}

void FreedesktopNotifications::onClosed(uint id, uint)
{
    if (m_ours.remove(id))
        Q_EMIT closed(id);
}
