import QtQuick
import Quillo

// Above the first unread message: a capsule saying how many there are, between two
// accent lines.
Item {
    id: root

    // "1 messaggio non letto", "3 messaggi non letti".
    property string text

    readonly property color lineColor: Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 0.35)

    implicitHeight: capsule.height + 20
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Rectangle {
        anchors { left: parent.left; right: capsule.left; leftMargin: 18; rightMargin: 10 }
        anchors.verticalCenter: capsule.verticalCenter
        height: 1
        color: root.lineColor
    }
    Rectangle {
        id: capsule
        x: Math.round((root.width - width) / 2)
        y: 14
        width: label.implicitWidth + 22
        height: label.implicitHeight + 6
        radius: height / 2
        color: Colors.accentSoft

        Text {
            id: label
            anchors.centerIn: parent
            text: root.text
            textFormat: Text.PlainText
            font.pixelSize: Typography.caption
            font.weight: Font.DemiBold
            color: Colors.accentText
            Accessible.ignored: true
        }
    }
    Rectangle {
        anchors { left: capsule.right; right: parent.right; leftMargin: 10; rightMargin: 18 }
        anchors.verticalCenter: capsule.verticalCenter
        height: 1
        color: root.lineColor
    }
}
