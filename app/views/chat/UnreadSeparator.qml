import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// Above the first unread message: a capsule saying how many there are, between two
// accent lines.
Item {
    id: root

    // "1 messaggio non letto", "3 messaggi non letti".
    property string text

    implicitHeight: row.implicitHeight + 20

    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right; leftMargin: 18; rightMargin: 18 }
        y: 14
        spacing: 10

        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 0.35)
        }
        Rectangle {
            implicitWidth: label.implicitWidth + 22
            implicitHeight: label.implicitHeight + 6
            radius: height / 2
            color: Colors.accentSoft

            Label {
                id: label
                anchors.centerIn: parent
                text: root.text
                textFormat: Text.PlainText
                font.pixelSize: Typography.caption
                font.weight: Font.DemiBold
                color: Colors.accentText
            }
        }
        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 0.35)
        }
    }
}
