#pragma once

// What a screen reader is told by itself in a window: the text of each notification as
// it shows, which Qt's AT-SPI bridge sends as object:state-changed:showing and Orca
// speaks. Qt sends no accessibility event while no bridge is active, as in the offscreen
// tests, so the log follows the items themselves: an item that assistive technology
// reads as a notification, shown.

#include <QObject>
#include <QSet>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

class NotificationLog : public QObject
{
public:
    explicit NotificationLog(QQuickWindow *window);

    // In the order they showed.
    QStringList said() const { return m_said; }

private:
    void follow(QQuickItem *item);
    void visibilityChanged(QQuickItem *item);

    QSet<QQuickItem *> m_followed;
    QStringList m_said;
};
