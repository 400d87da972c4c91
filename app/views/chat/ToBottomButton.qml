import QtQuick
import QtQuick.Controls
import Quillo

// The round button back to the newest messages, with the number of new ones.
AbstractButton {
    id: control

    property int count: 0

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.12)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Colors.controlBackground
            border.width: 1
            border.color: Qt.rgba(Colors.text.r, Colors.text.g, Colors.text.b, 0.1)
        }
    }
    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            name: "chevron.down"
            size: 16
            color: Colors.secondaryText
        }
    }
    Rectangle {
        objectName: "badge"
        visible: control.count > 0
        x: control.width - width + 5
        y: -6
        width: Math.max(height, badge.implicitWidth + 10)
        height: badge.implicitHeight + 2
        radius: height / 2
        color: Colors.accent

        Text {
            id: badge
            anchors.centerIn: parent
            text: control.count >= 100 ? "99+" : String(control.count)
            textFormat: Text.PlainText
            font.pixelSize: Typography.caption2
            font.weight: Font.Bold
            color: "white"
        }
    }

    FocusRing { controlRadius: control.width / 2 }
    ToolTip.visible: hovered
    ToolTip.text: "Torna ai messaggi più recenti"
    ToolTip.delay: 600
    Accessible.role: Accessible.Button
    Accessible.name: count > 0 ? "Torna in fondo, " + count + " nuovi" : "Torna in fondo"
    Accessible.onPressAction: clicked()
}
