import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// One section of a grouped form: an optional header, its rows on a card, and an
// optional footer written across the full width. Rows that draw their own padding
// (settings rows) sit on the card's edge; others ask for `rowPadding`.
ColumnLayout {
    id: section

    property string header
    property string footer
    property color footerColor: Colors.secondaryText
    // Stands in the footer's place while it is set.
    property string error
    property real rowPadding: 0
    property real rowSpacing: 0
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
        implicitHeight: card.implicitHeight + 2 * section.rowPadding
        radius: 8
        color: Colors.surface
        border.width: 1
        border.color: Colors.separator

        ColumnLayout {
            id: card
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: section.rowPadding }
            spacing: section.rowSpacing
        }
    }
    Label {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        visible: section.footer.length > 0 && section.error.length === 0
        text: section.footer
        textFormat: Text.PlainText
        font.pixelSize: Typography.caption
        color: section.footerColor
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }
    ErrorText {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        text: section.error
        label.font.pixelSize: Typography.caption
    }
}
