import QtQuick
import QtQuick.Controls
import Quillo

// A modal sheet over the window. It opens as soon as it is made, so a Loader that makes
// it anew for every presentation gives each one a fresh start; one that waits for a
// question opens when asked. Return runs the default action while it is enabled;
// Escape closes the sheet, and the focus goes back where it was. A sheet sets its size
// through `contentWidth` and `contentHeight`.
Dialog {
    id: sheet

    property bool defaultEnabled: false
    property bool opensAtOnce: true
    // What had the focus before the sheet took it.
    property Item returnFocusTo: null

    signal defaultAction()

    // The title names the sheet to assistive technology; the sheet shows its own heading.
    header: null
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    topPadding: 0
    bottomPadding: 0

    // The window's own colour, so the cards of a form stand out on it as they do in a window.
    background: PopupBackground {
        color: Colors.window
    }

    contentItem: FocusScope {
        focus: true

        Keys.onReturnPressed: if (sheet.defaultEnabled) sheet.defaultAction()
        Keys.onEnterPressed: if (sheet.defaultEnabled) sheet.defaultAction()
    }

    onAboutToShow: returnFocusTo = parent && parent.Window.window ? parent.Window.window.activeFocusItem : null
    // Opened from the keyboard, it shows at once which control has the keyboard (the
    // safe button of a confirmation), as a Tab to it would; opened by a click, it does
    // not, as a click on a control does not.
    onOpened: if (parent && parent.Window.window) KeyboardUse.giveFocus(parent.Window.window.activeFocusItem)
    onClosed: {
        if (returnFocusTo && returnFocusTo.visible && returnFocusTo.enabled)
            KeyboardUse.giveFocus(returnFocusTo)
        returnFocusTo = null
    }

    Component.onCompleted: if (opensAtOnce) open()
}
