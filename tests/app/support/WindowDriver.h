#pragma once

// Drives a program's window as a user would, with real mouse and key events: finds
// the visible items by their text, their accessible name or their object name, clicks
// them and types into the focused one.

#include "QuickFinder.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>

class WindowDriver
{
public:
    explicit WindowDriver(QQuickWindow *window, QQuickItem *root = nullptr)
        : m_window(window)
        , m_root(root ? root : window->contentItem())
    {
    }

    QQuickWindow *window() const { return m_window; }
    // The same window, looking only at what the open sheets and menus show.
    WindowDriver sheets() const
    {
        return WindowDriver(m_window, find([](QQuickItem *item) { return item->inherits("QQuickOverlay"); }));
    }

    // The first visible item, depth first, for which `match` holds, once the window has
    // laid out its latest change (a list drops the rows it lost then).
    QQuickItem *find(const std::function<bool(QQuickItem *)> &match) const
    {
        QQuickTest::qWaitForPolish(m_window);
        return m_root ? QuickFinder::find(m_root, match) : nullptr;
    }
    // As seen: a no-break space, which holds two words on one line, looks like a space.
    QQuickItem *withText(const QString &text) const
    {
        return find([&](QQuickItem *item) {
            return item->property("text").toString().replace(QChar(0x00A0), u' ') == text;
        });
    }
    QQuickItem *named(const QString &objectName) const
    {
        return find([&](QQuickItem *item) { return item->objectName() == objectName; });
    }
    QQuickItem *labelled(const QString &name) const
    {
        QQuickTest::qWaitForPolish(m_window);
        return m_root ? QuickFinder::byName(m_root, name) : nullptr;
    }
    // Waits until an item turns up; none when it never does.
    QQuickItem *waitFor(const std::function<QQuickItem *()> &lookup) const
    {
        QQuickItem *found = nullptr;
        return QTest::qWaitFor([&] { return (found = lookup()) != nullptr; }) ? found : nullptr;
    }

    bool click(QQuickItem *item) const
    {
        if (!item)
            return false;
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QuickFinder::centre(item));
        return true;
    }
    // One key press a character, as a keyboard types it.
    void type(const QString &text) const
    {
        for (const QChar character : text) {
            const QChar upper = character.toUpper();
            const auto key = upper.unicode() < 0x80 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, m_window, key, QString(character), Qt::NoModifier);
        }
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(m_window, key, modifiers);
    }

    // What the focused item says it is, as a screen reader announces it.
    QString focusedName() const
    {
        QQuickItem *item = m_window->activeFocusItem();
        QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return node ? node->text(QAccessible::Name) : QString();
    }
    // Tabs forward until the control named `name` has the focus; false when a whole
    // round of the focus chain never reaches it.
    bool tabTo(const QString &name) const
    {
        constexpr int longestChain = 40;
        for (int step = 0; step < longestChain; ++step) {
            QQuickTest::qWaitForPolish(m_window);
            if (focusedName() == name)
                return true;
            press(Qt::Key_Tab);
        }
        return false;
    }

private:
    QQuickWindow *m_window;
    QQuickItem *m_root;
};
