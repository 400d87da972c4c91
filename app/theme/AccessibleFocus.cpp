/*
 * Moves the reported focus by writing the items' accessible properties and then sending a focus
 * event. The old item is unmarked and the new one marked before the event, so a reader that
 * queries the item on hearing it finds the state already set.
 */
#include "theme/AccessibleFocus.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlProperty>

using namespace Qt::Literals::StringLiterals;

void AccessibleFocus::setItem(QQuickItem *item)
{
    if (m_item == item)
        return;
    mark(m_item, false);
    m_item = item;
    mark(m_item, true);
    if (m_item)
        announce(m_item);
    else if (m_holder && m_holder->hasActiveFocus())
        announce(m_holder);
    Q_EMIT itemChanged();
}

void AccessibleFocus::setHolder(QQuickItem *holder)
{
    if (m_holder == holder)
        return;
    m_holder = holder;
    Q_EMIT holderChanged();
}

void AccessibleFocus::mark(QQuickItem *item, bool focused)
{
    // Null when no item is set, or when the QPointer's item has been destroyed.
    if (!item)
        return;
    QQmlContext *context = qmlContext(item);
    // Accessible is an attached property: its name is resolved through the item's QML context.
    QQmlProperty::write(item, u"Accessible.focused"_s, focused, context);
    QQmlProperty::write(item, u"Accessible.selected"_s, focused, context);
}

void AccessibleFocus::announce(QQuickItem *item)
{
    QAccessibleEvent event(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}
