import QtQuick
import QtQuick.Controls
import Quillo

// A modal sheet over the window. It opens as soon as it is made, so a Loader that makes
// it anew for every presentation gives each one a fresh start. Return runs the default
// action while it is enabled; Escape closes the sheet. A sheet sets its size through
// `contentWidth` and `contentHeight`.
Dialog {
    id: sheet

    property bool defaultEnabled: false
    signal defaultAction()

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

    Component.onCompleted: open()
}
