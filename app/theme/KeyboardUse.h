#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

// Whether the user works from the keyboard: the last press was a key rather than a
// click or a touch. What the keyboard opens (a sheet, a confirmation) shows its focus
// ring at once, as a control reached with Tab does; what a click opens does not.
class KeyboardUse : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    // The one watcher of the application, made on first use: the program makes it as
    // it starts, so the keys pressed before QML first asks are counted.
    static KeyboardUse *instance();
    static KeyboardUse *create(QQmlEngine *, QJSEngine *);

    bool isActive() const { return m_active; }
    // Gives `item` the keyboard where the program moves it (a menu, a sheet or a pop-up
    // closing or opening, a control going away): as a Tab would while the keyboard is in
    // use, so it shows its ring, otherwise as the program's own move, with no ring. Qt
    // hands a closing pop-up's focus back before saying it closed: a control that has it
    // again takes the reason all the same.
    Q_INVOKABLE void giveFocus(QQuickItem *item) const;
    // Whether `item`, where the keyboard is, lies in `container` or is that item.
    Q_INVOKABLE bool holds(const QQuickItem *container, const QQuickItem *item) const;

Q_SIGNALS:
    void activeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardUse(QObject *parent);
    // A Tab's while the keyboard is in use, the program's own otherwise.
    Qt::FocusReason focusReason() const { return m_active ? Qt::TabFocusReason : Qt::OtherFocusReason; }
    // A control shows its ring by the reason it took the keyboard for.
    static void showReason(QQuickItem *item, Qt::FocusReason reason);
    void setActive(bool active);

    bool m_active = false;
};
