import QtQuick
import QtQuick.Controls
import Quillo

// A menu that drops from its button, aligned to the button's trailing edge, and gives
// the focus back where it was when it closes, unless its command moved it on. Opened
// from the keyboard, it starts on its first command.
Menu {
    id: menu

    required property Item button
    property Item returnFocusTo: null
    property bool focusMovedOn: false
    // Opened from the keyboard rather than by a click.
    property bool byKeyboard: false

    // The menu, or nothing in particular, holds the focus.
    function holdsFocus(item) {
        return !item || !item.parent || item === button.Window.contentItem
               || KeyboardUse.holds(menu.contentItem.parent, item)
    }

    parent: button
    y: button.height + 4
    x: button.width - width
    onAboutToShow: {
        returnFocusTo = button.Window.activeFocusItem
        byKeyboard = KeyboardUse.active
    }
    onOpened: if (byKeyboard) highlightFirst()
    onAboutToHide: focusMovedOn = !holdsFocus(button.Window.activeFocusItem)
    onClosed: {
        if (!focusMovedOn && returnFocusTo && returnFocusTo.visible)
            KeyboardUse.giveFocus(returnFocusTo)
        returnFocusTo = null
    }
}
