#pragma once

#include <QAccessibleObject>

class QQuickItem;

// What assistive technology reads of a text field that hides what is typed: its name,
// and a bullet for each character, as the field shows it, never the text. Qt Quick's
// own reading hands the typed password to any program on the session's accessibility
// bus. The field is otherwise read as Qt Quick reads it: a focusable text field that
// says when it is disabled.
class PasswordFieldAccessible : public QAccessibleObject,
                                public QAccessibleTextInterface,
                                public QAccessibleActionInterface
{
public:
    // Gives every such field of the program this reading; before the first window.
    static void install();

    explicit PasswordFieldAccessible(QQuickItem *field);

    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QRect rect() const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // The text, as shown: a bullet for each character.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // Whether the field hides what is typed; others keep Qt Quick's reading.
    static bool hidesText(const QObject *field);

    // A change of the text as assistive technology is told of it: where it starts, and
    // how many characters went out and came in there. Their bullets are all it hears.
    struct Change {
        int position = 0;
        int removed = 0;
        int inserted = 0;
        friend bool operator==(const Change &, const Change &) = default;
    };
    static Change change(const QString &before, const QString &after);

private:
    QQuickItem *field() const;
    // What the field shows of its text.
    QString shownText() const;
};
