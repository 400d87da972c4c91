/*
 * Turns a message into a desktop notification and routes the user's click or reply back to a
 * handler. A post waits in m_pending under a local number until the service answers with a server
 * id, then moves to m_shown, where actions, replies and clearing look it up. The preferences are
 * read at post time, so a notification already shown does not change with them. configure() has to
 * run first: posting and clearing return early until then.
 */
#include "model/Notifier.h"

#include "model/Preferences.h"
#include "model/ReplyPrompt.h"
#include "platform/NotificationService.h"

#include <QMetaObject>

using namespace Qt::Literals::StringLiterals;

Notifier::Notifier(NotificationService *service, Preferences *preferences, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_preferences(preferences)
{
}

void Notifier::configure()
{
    // A second round of connections would run each slot twice per signal, so one click would open
    // the conversation twice.
    if (m_active)
        return;
    m_active = true;
    connect(m_service, &NotificationService::actionInvoked, this, &Notifier::onAction);
    connect(m_service, &NotificationService::replied, this, &Notifier::onReplied);
    connect(m_service, &NotificationService::closed, this, [this](uint id) { m_shown.remove(id); });
}

QString Notifier::bodyText(const std::optional<QString> &subtitle, const QString &body) const
{
    const QString shownBody = m_preferences->notificationPreview() ? body : hiddenBody;
    // A server that reads markup would otherwise take a message's "<b>" as formatting.
    const bool markup = m_service->supportsBodyMarkup();
    const auto escaped = [markup](const QString &text) { return markup ? text.toHtmlEscaped() : text; };
    if (!subtitle)
        return escaped(shownBody);
    // The subtitle stays visible with previews off: "Anna" gives "Anna: Nuovo messaggio". It is
    // escaped together with the body, since a name can hold markup characters too.
    return escaped(*subtitle + u": "_s + shownBody);
}

void Notifier::post(const QString &title, const std::optional<QString> &subtitle, const QString &body,
                    const QString &conversationID, QObject *owner)
{
    if (!m_active || !m_preferences->notificationsEnabled())
        return;
    const DesktopNotification notification{title, bodyText(subtitle, body), m_preferences->notificationSound(),
                                           conversationID};
    const quint64 local = ++m_nextPending;
    // Stored before show(), so that the callback finds its entry even if it runs at once.
    m_pending.insert(local, Posted{conversationID, owner, title});
    // The guarded pointer covers a Notifier destroyed before the answer comes.
    m_service->show(notification, [self = QPointer(this), local](uint id) {
        if (!self)
            return;
        // Taken out before the id is checked, so a failed show (id 0) leaves no entry behind.
        const Posted posted = self->m_pending.take(local);
        if (id == 0)
            return;
        if (posted.closeOnArrival)
            self->m_service->close(id);
        else
            self->m_shown.insert(id, posted);
    });
}

void Notifier::checkAvailability(std::function<void(bool)> done)
{
    m_service->probe(std::move(done));
}

template<typename Match>
void Notifier::closeWhere(Match match)
{
    // A pending notification has no server id to close yet, so it is only marked; the callback in
    // post() closes it on arrival.
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (match(*it))
            it->closeOnArrival = true;
    }
    // Forgotten before they are closed: a server may report the closing at once.
    QList<uint> closing;
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (match(*it)) {
            closing.append(it.key());
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    for (const uint id : closing)
        m_service->close(id);
}

void Notifier::clearDelivered(const QString &conversationID, QObject *owner)
{
    if (!m_active)
        return;
    closeWhere([&](const Posted &posted) { return posted.conversationID == conversationID && posted.owner == owner; });
}

void Notifier::clearDelivered(QObject *owner)
{
    if (!m_active)
        return;
    closeWhere([&](const Posted &posted) { return posted.owner == owner; });
}

void Notifier::clearAll()
{
    if (!m_active)
        return;
    closeWhere([](const Posted &) { return true; });
}

void Notifier::onAction(uint id, const QString &action)
{
    const auto found = m_shown.constFind(id);
    if (found == m_shown.constEnd())
        return;
    // A copy, because m_onOpen may clear notifications and so erase the entry that was found.
    const Posted posted = *found;
    if (action == NotificationService::defaultAction) {
        if (m_onOpen)
            m_onOpen(posted.owner, posted.conversationID);
    } else if (action == NotificationService::replyWindowAction) {
        Q_EMIT replyRequested(new ReplyPrompt(this, posted.owner, posted.conversationID, posted.title, this));
    }
}

void Notifier::onReplied(uint id, const QString &text)
{
    const auto found = m_shown.constFind(id);
    if (found != m_shown.constEnd())
        deliverReply(found->owner, found->conversationID, text);
}

void Notifier::deliverReply(QObject *owner, const QString &conversationID, const QString &text)
{
    if (m_onReply)
        m_onReply(owner, conversationID, text);
}
