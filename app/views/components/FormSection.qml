import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// One section of a grouped form: an optional header, its rows in a rounded box, and an
// optional footer as wide as the box.
ColumnLayout {
    id: section

    property string header
    property string footer
    property color footerColor: Colors.secondaryText
    default property alias rows: box.data

    spacing: 5

    Label {
        Layout.leftMargin: 4
        visible: section.header.length > 0
        text: section.header
        textFormat: Text.PlainText
        font.pixelSize: Typography.callout
        font.weight: Font.DemiBold
        color: Colors.secondaryText
        Accessible.role: Accessible.Heading
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: box.implicitHeight + 20
        radius: 9
        color: Colors.surface
        border.width: 1
        border.color: Colors.separator

        ColumnLayout {
            id: box
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
            spacing: 8
        }
    }
    Label {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        visible: section.footer.length > 0
        text: section.footer
        textFormat: Text.PlainText
        font.pixelSize: Typography.caption
        color: section.footerColor
        wrapMode: Text.Wrap
    }
}
