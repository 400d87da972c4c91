import QtQuick
import QtQuick.Templates as T
import Quillo

// A dialog: the floating card over the dimmed window, its title in bold, its buttons
// at the trailing end of the bottom edge.
T.Dialog {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth,
                            implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))

    padding: 20
    topPadding: title.length > 0 ? 8 : 20

    background: PopupBackground {}

    // Not among the children, which are the content's.
    readonly property PopupTitle spokenTitle: PopupTitle {
        popup: control
    }

    header: Label {
        visible: control.title.length > 0
        text: control.title
        font.pixelSize: Typography.title3
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        leftPadding: 20
        rightPadding: 20
        topPadding: 20
        Accessible.role: Accessible.Heading
    }

    footer: DialogButtonBox {
        visible: count > 0
    }

    T.Overlay.modal: ModalDim {}
    T.Overlay.modeless: Item {}
}
