#pragma once

// Reads a Qt Quick window as a screen reader does, through the accessibility interfaces
// that Qt hands to AT-SPI, and lists where that reading and the screen part ways: a text
// a sighted user reads that the reader never hears, a control without a name, a dialog,
// menu or tab list that does not say what it is, a control the reader announces though
// nobody can see it, a scroll bar over content that fits or not drawn; and the noise a
// reader meets: a text not shown that says nothing, a node of no kind, one focused while
// the keyboard is elsewhere, one focusable that never takes the keyboard.

#include <QStringList>

class QQuickWindow;

namespace AccessibleAudit {

QStringList problems(QQuickWindow *window);

} // namespace AccessibleAudit
