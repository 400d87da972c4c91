import QtQuick
import Quillo

// The head of a day: its label in a capsule in the middle of the row.
Item {
    id: root

    property string label

    implicitHeight: capsule.height + 24
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    GlassBackground {
        anchors.fill: capsule
        radius: height / 2
    }
    Rectangle {
        id: capsule
        anchors.centerIn: parent
        width: text.implicitWidth + 24
        height: text.implicitHeight + 8
        radius: height / 2
        color: Qt.rgba(Colors.surface.r, Colors.surface.g, Colors.surface.b, 0.9)

        Text {
            id: text
            anchors.centerIn: parent
            text: root.label
            textFormat: Text.PlainText
            font.pixelSize: Typography.caption
            font.weight: Font.DemiBold
            color: Colors.secondaryText
            Accessible.ignored: true
        }
    }
}
