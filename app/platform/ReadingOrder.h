#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps the children of an item in the order in which they stand on screen, top to
// bottom. Qt Quick hands assistive technology an item's children in their stacking
// order, which for a list's rows is the order the view made and reused them; a screen
// reader's review would read them out of order.
class ReadingOrder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *container READ container WRITE setContainer NOTIFY containerChanged)

public:
    using QObject::QObject;

    QQuickItem *container() const { return m_container; }
    void setContainer(QQuickItem *container);

Q_SIGNALS:
    void containerChanged();

private:
    void watchChildren();
    // Once the changes of this turn are laid out: rows move many at a time.
    void reorderLater();
    void reorder();

    QPointer<QQuickItem> m_container;
    bool m_pending = false;
};
