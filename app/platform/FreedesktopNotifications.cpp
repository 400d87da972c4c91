#include "platform/FreedesktopNotifications.h"

#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString service = u"org.freedesktop.Notifications"_s;
const QString path = u"/org/freedesktop/Notifications"_s;
const QString interface = u"org.freedesktop.Notifications"_s;
const QString appName = u"Quillo"_s;
// The reasons of NotificationClosed that mean the notification is gone.
constexpr uint dismissedReason = 2;
constexpr uint closedByUsReason = 3;

} // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, QString desktopEntry, QString appIcon,
                                                   QObject *parent)
    : NotificationService(parent)
    , m_bus(std::move(bus))
    , m_desktopEntry(std::move(desktopEntry))
    , m_appIcon(std::move(appIcon))
{
    m_bus.connect(service, path, interface, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, u"NotificationReplied"_s, this, SLOT(onReplied(uint, QString)));
    m_bus.connect(service, path, interface, u"NotificationClosed"_s, this, SLOT(onClosed(uint, uint)));
    readCapabilities({});
}

QString FreedesktopNotifications::iconFor(const QString &desktopEntry, const QString &programFolder)
{
    const QString themed = u"icons/hicolor/scalable/apps/"_s + desktopEntry + u".svg"_s;
    if (!QStandardPaths::locate(QStandardPaths::GenericDataLocation, themed).isEmpty())
        return desktopEntry;
    const QString picture = u"/hicolor/256x256/apps/"_s + desktopEntry + u".png"_s;
    const QDir folder(programFolder);
    for (const QString &icons : {u"icons"_s, u"../share/icons"_s}) {
        const QFileInfo found(folder.filePath(icons + picture));
        if (found.isFile())
            return QUrl::fromLocalFile(found.canonicalFilePath()).toString(QUrl::FullyEncoded);
    }
    return desktopEntry;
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
        {u"desktop-entry"_s, m_desktopEntry},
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
    call << appName << uint(0) << m_appIcon << notification.summary << notification.body << actions << hints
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

void FreedesktopNotifications::onClosed(uint id, uint reason)
{
    // One that expired may still be listed by the desktop, where a click reaches it
    // and from where the program removes it once the conversation is read.
    if (reason != dismissedReason && reason != closedByUsReason)
        return;
    if (m_ours.remove(id))
        Q_EMIT closed(id);
}
