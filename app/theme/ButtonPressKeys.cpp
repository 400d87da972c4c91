#include "theme/ButtonPressKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isPlainReturn(const QKeyEvent &event)
{
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
           && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The button that holds the keyboard, as the window hands it the key first. Only one
// that Tab reaches on its own: a row that has the focus as its list's current item
// (the sidebar's) leaves Return to the list.
QQuickItem *focusedButton(QObject *watched)
{
    auto *item = qobject_cast<QQuickItem *>(watched);
    if (!item || !item->window() || item->window()->activeFocusItem() != item || !item->activeFocusOnTab())
        return nullptr;
    return item->inherits("QQuickAbstractButton") ? item : nullptr;
}

} // namespace

void ButtonPressKeys::install()
{
    QCoreApplication::instance()->installEventFilter(new ButtonPressKeys(QCoreApplication::instance()));
}

bool ButtonPressKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isPlainReturn(*key))
        return false;
    QQuickItem *button = focusedButton(watched);

    if (!button)
        return false;
    const bool press = event->type() == QEvent::KeyPress;
    // A release clicks only the button its press went to, never one that took the
    // focus in between (the next screen's, after Return submitted a form).
    if (!press && m_pressed != button)
        return false;

    // The button's own answer first, once: the filter keeps it from a second delivery.
    key->accept();
    static_cast<QObject *>(button)->event(key);
    if (key->isAccepted()) {
        m_pressed = nullptr;
        return true;
    }
    QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, u" "_s, key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(button, &space);
    key->setAccepted(space.isAccepted());
    m_pressed = press && space.isAccepted() ? button : nullptr;
    return true;
}
