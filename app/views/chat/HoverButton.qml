import QtQuick
import QtQuick.Controls
import Quillo

// A small round button beside a bubble (react, reply).
AbstractButton {
    id: control

    property string symbol
    property string label
    // What it opens is open: its tooltip keeps out of the way.
    property bool popupOpen: false

    implicitWidth: 26
    implicitHeight: 26
    hoverEnabled: true
    // Never the keyboard's: it shows only under the pointer, and the message's menu holds
    // the same actions for the keyboard. A click leaves the keyboard where it was, and
    // what it opens gives the focus back to whatever held it.
    focusPolicy: Qt.NoFocus

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: -1
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.12)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: control.hovered ? Qt.tint(Colors.controlBackground, Qt.rgba(Colors.text.r, Colors.text.g, Colors.text.b, 0.06))
                                   : Colors.controlBackground
        }
    }
    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            name: control.symbol
            size: 14
            color: Colors.secondaryText
        }
    }

    ToolTip.visible: hovered && !popupOpen
    ToolTip.text: label
    ToolTip.delay: 600
    Accessible.role: Accessible.Button
    Accessible.focusable: false
    Accessible.name: label
    Accessible.onPressAction: clicked()
}
