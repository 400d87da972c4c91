#pragma once

#include "platform/NotificationService.h"

#include <QList>
#include <QSet>

// A notification server that keeps what it was asked to show and lets the test act on
// the notifications as a user would.
class FakeNotificationService final : public NotificationService
{
public:
    struct Shown {
        uint id;
        DesktopNotification notification;
    };

    // False: no notification server on the desktop.
    bool available = true;
    bool inlineReply = true;
    bool bodyMarkup = false;
    QList<Shown> shown;
    QSet<uint> closedIDs;

    bool isAvailable() const override { return available; }
    bool supportsInlineReply() const override { return inlineReply; }
    bool supportsBodyMarkup() const override { return bodyMarkup; }

    void probe(std::function<void(bool)> done) override { done(available); }
    void show(const DesktopNotification &notification, std::function<void(uint)> done) override
    {
        const uint id = m_nextID++;
        shown.append({id, notification});
        done(id);
    }
    void close(uint id) override
    {
        closedIDs.insert(id);
        Q_EMIT closed(id);
    }

    // The notifications shown and not closed since.
    QList<Shown> open() const
    {
        QList<Shown> result;
        for (const Shown &entry : shown) {
            if (!closedIDs.contains(entry.id))
                result.append(entry);
        }
        return result;
    }
    void click(uint id) { Q_EMIT actionInvoked(id, defaultAction); }
    void reply(uint id, const QString &text) { Q_EMIT replied(id, text); }

private:
    uint m_nextID = 1;
};
