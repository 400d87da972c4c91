import QtQuick
import QtQuick.Controls
import Quillo

// The chamfered send button: an arrow, or a check while correcting a message.
AbstractButton {
    id: control

    property bool isEditing: false
    property string label
    property string help

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true

    background: ChamferedShape {
        cut: 0.29
        color: control.enabled ? Colors.accent : Qt.rgba(Colors.gray.r, Colors.gray.g, Colors.gray.b, 0.35)
        opacity: control.pressed ? 0.8 : 1
    }
    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            name: control.isEditing ? "checkmark" : "arrow.up"
            size: 17
            color: "white"
        }
    }

    FocusRing { controlRadius: 4 }
    ToolTip.visible: hovered
    ToolTip.text: help
    ToolTip.delay: 600
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: help
    Accessible.onPressAction: if (enabled) clicked()
}
