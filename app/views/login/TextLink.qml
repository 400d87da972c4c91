import QtQuick
import Quillo

// A link that reads as one: text in the link colour, reached with Tab, opened with a
// click, Space or Return, and announced as a link (a button control cannot be one).
Text {
    id: link

    signal activated()

    textFormat: Text.PlainText
    color: Colors.link
    font.underline: hover.hovered
    activeFocusOnTab: true

    Keys.onSpacePressed: link.activated()
    Keys.onReturnPressed: link.activated()
    Keys.onEnterPressed: link.activated()

    TapHandler {
        onTapped: link.activated()
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    // Only the keyboard gives it the focus.
    FocusRing {
        controlRadius: 3
        visible: link.activeFocus
    }

    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.focusable: true
    Accessible.focused: activeFocus
    Accessible.onPressAction: link.activated()
}
