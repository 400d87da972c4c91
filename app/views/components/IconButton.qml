import QtQuick
import QtQuick.Controls
import Quillo

// A borderless button showing only a symbol. Its face says nothing to assistive
// technology, so `label` must name it; `help` (the label by default, with the shortcut
// when there is one) is its tooltip. A button that opens a menu or a popover says so
// with `popupOpen`: it stays pressed while that is open, and its tooltip keeps out of
// the way.
AbstractButton {
    id: control

    property string symbol
    required property string label
    property string help: label
    property real symbolSize: 16
    property color color: Colors.secondaryText
    property bool popupOpen: false

    // Symbols of 16 px and more, on a target of 24 px at least.
    implicitWidth: Math.max(24, symbolSize + 12)
    implicitHeight: Math.max(24, symbolSize + 12)
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    down: pressed || popupOpen

    background: Rectangle {
        radius: 6
        color: Colors.text
        opacity: control.down ? 0.14 : (control.hovered ? 0.07 : 0)
    }
    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            name: control.symbol
            size: control.symbolSize
            color: control.enabled ? control.color : Colors.disabled
        }
    }

    FocusRing {
        controlRadius: 6
    }

    ToolTip.visible: help.length > 0 && hovered && !popupOpen
    ToolTip.text: help
    ToolTip.delay: 600
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: help === label ? "" : help
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) clicked()
}
