import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The bar at the top of a screen: its title, an optional subtitle, the screen's own
// controls at the trailing end and, when it has any, items before the title.
ToolBar {
    id: bar

    property string title
    property string subtitle
    default property alias trailing: trailingRow.data
    property alias leading: leadingRow.data

    implicitHeight: 52
    background: Rectangle {
        color: Colors.window
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Colors.separator
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 10
        spacing: 12

        RowLayout {
            id: leadingRow
            visible: children.length > 0
            spacing: 8
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1

            Text {
                Layout.fillWidth: true
                visible: bar.title.length > 0
                text: bar.title
                color: Colors.text
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Bold
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
                Accessible.ignored: !visible
            }
            Label {
                Layout.fillWidth: true
                visible: bar.subtitle.length > 0
                text: bar.subtitle
                textFormat: Text.PlainText
                font.pixelSize: Typography.caption
                color: Colors.secondaryText
                elide: Text.ElideRight
            }
        }
        RowLayout {
            id: trailingRow
            spacing: 6
        }
    }
}
