/*
 * Watches the application's input events to remember whether the last press was a key or a
 * pointer, and moves the focus to suit. The single instance filters events on the application
 * object and keeps one flag; giveFocus turns that flag into a focus reason, and the reason decides
 * whether a control shows its ring.
 */
#include "theme/KeyboardUse.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQmlEngine>
#include <QQuickItem>

KeyboardUse::KeyboardUse(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

KeyboardUse *KeyboardUse::instance()
{
    static KeyboardUse *const watcher = new KeyboardUse(QCoreApplication::instance());
    return watcher;
}

KeyboardUse *KeyboardUse::create(QQmlEngine *, QJSEngine *)
{
    KeyboardUse *watcher = instance();
    // The application object is its parent and deletes it; otherwise the QML engine could claim
    // the singleton and destroy it with itself.
    QQmlEngine::setObjectOwnership(watcher, QQmlEngine::CppOwnership);
    return watcher;
}

bool KeyboardUse::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        setActive(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        setActive(false);
        break;
    default:
        break;
    }
    // The filter only observes: false lets the event go on to its receiver.
    return false;
}

void KeyboardUse::giveFocus(QQuickItem *item) const
{
    if (!item)
        return;
    item->forceActiveFocus(focusReason());
    if (item->hasActiveFocus()) {
        showReason(item, focusReason());
        return;
    }
    // Disabled for a moment (its form busy): Qt gives it the keyboard once it can take
    // it, and it shows its ring if the keyboard is still in use then.
    QObject::connect(
        item, &QQuickItem::activeFocusChanged, item,
        [item](bool active) {
            if (active)
                showReason(item, instance()->focusReason());
        },
        Qt::SingleShotConnection);
}

bool KeyboardUse::holds(const QQuickItem *container, const QQuickItem *item) const
{
    return container && item && (container == item || container->isAncestorOf(item));
}

void KeyboardUse::showReason(QQuickItem *item, Qt::FocusReason reason)
{
    // Setting a property the item does not declare would add a dynamic one, so such items are
    // passed over.
    if (item->property("focusReason").isValid())
        item->setProperty("focusReason", reason);
}

void KeyboardUse::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}
