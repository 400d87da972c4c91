import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// One section of a settings form: an optional header, its rows on a card, and an
// optional footer written across the full width.
ColumnLayout {
    id: section

    property string header
    property string footer
    property color footerColor: Colors.secondaryText
    default property alias rows: card.data

    spacing: 6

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
        implicitHeight: card.implicitHeight
        radius: 8
        color: Colors.surface
        border.width: 1
        border.color: Colors.separator

        ColumnLayout {
            id: card
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0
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
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }
}
