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
    return false;
}

void KeyboardUse::giveFocus(QQuickItem *item) const
{
    if (!item)
        return;
    const Qt::FocusReason reason = m_active ? Qt::TabFocusReason : Qt::PopupFocusReason;
    item->forceActiveFocus(reason);
    if (item->hasActiveFocus() && item->property("focusReason").isValid())
        item->setProperty("focusReason", reason);
}

void KeyboardUse::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}
