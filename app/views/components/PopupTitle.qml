import QtQuick

// Says a popup's title (a menu's, a dialog's, what a popover is) to assistive technology
// as its name. Qt names no popup, and the item that stands for it there is out of QML's
// reach but as the parent of the popup's content.
Binding {
    // A Popup, Menu or Dialog.
    required property QtObject popup

    target: popup.contentItem ? popup.contentItem.parent : null
    property: "Accessible.name"
    value: popup.title
}
