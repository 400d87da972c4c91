import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A button as it stands in a form: borderless, a symbol and a title in the accent
// colour, or in red for what cannot be undone.
AbstractButton {
    id: control

    property string symbol
    property bool destructive: false
    readonly property color tint: destructive ? Colors.redText : Colors.accentText

    implicitWidth: row.implicitWidth + 8
    implicitHeight: Math.max(row.implicitHeight, 22) + 6
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    background: Rectangle {
        radius: 6
        color: Colors.text
        opacity: control.pressed ? 0.12 : (control.hovered ? 0.06 : 0)
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            x: 4
            spacing: 6
            opacity: control.enabled ? 1.0 : 0.45

            Symbol {
                visible: control.symbol.length > 0
                name: control.symbol
                size: 15
                color: control.tint
            }
            Text {
                text: control.text
                textFormat: Text.PlainText
                font.pixelSize: Typography.body
                color: control.tint
            }
        }
    }

    FocusRing {
        controlRadius: 6
    }

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
}
