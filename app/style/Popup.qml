import QtQuick
import QtQuick.Templates as T
import Quillo

// A popover: the floating card, over a dimmed window when it is modal.
T.Popup {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    padding: 12

    // What the popover is; it shows no title.
    property string title

    // Not among the children, which are the content's.
    readonly property PopupTitle spokenTitle: PopupTitle {
        popup: control
    }

    background: PopupBackground {}

    T.Overlay.modal: ModalDim {}
    T.Overlay.modeless: Item {}
}
