#pragma once

#include <QAccessibleObject>

class QQuickItem;

// What assistive technology reads of the program's Qt Quick items, where Qt Quick's own
// reading says what is not so; text fields and the controls other than those below keep
// Qt Quick's reading.
// - Only the item the keyboard is on is focused. Qt Quick also calls focused each item
//   that holds it (a bar, a panel, a list, a tab list, a sheet), and a screen reader then
//   meets several focused items at once.
// - Only an item the keyboard can reach is focusable. Qt Quick calls every text
//   focusable, whatever the item.
// - A spinner is a busy progress bar: Qt Quick reads it as of no kind.
// - A button that shows and hides a part of the screen, which declares it by its
//   `expanded` property, says whether that part is expanded or collapsed: Qt Quick's
//   Accessible properties can only call it checked.
class QuickItemAccessible : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    // Gives the program's items this reading where they need it; before the first window.
    static void install();

    explicit QuickItemAccessible(QQuickItem *item);

    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QRect rect() const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // Whether the item is one that gets this reading.
    static bool readsItem(const QObject *object);

private:
    QQuickItem *item() const;
    QObject *properties() const;
};
