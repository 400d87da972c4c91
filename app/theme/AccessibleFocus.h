#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Tells assistive technology that `item` has the focus where the keyboard itself stays
// with `holder`: the highlighted option of an open drop-down, whose keys the box keeps.
// Meanwhile the item reports itself focused and selected, and each item that becomes
// it is announced with a focus event; with none left, the holder is announced again,
// so that a screen reader comes back to it and reads what it now holds.
class AccessibleFocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QQuickItem *holder READ holder WRITE setHolder NOTIFY holderChanged)

public:
    using QObject::QObject;

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    QQuickItem *holder() const { return m_holder; }
    void setHolder(QQuickItem *holder);

Q_SIGNALS:
    void itemChanged();
    void holderChanged();

private:
    static void mark(QQuickItem *item, bool focused);
    static void announce(QQuickItem *item);

    QPointer<QQuickItem> m_item;
    QPointer<QQuickItem> m_holder;
};
