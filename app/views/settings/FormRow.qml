import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A row of a settings card: a label at the leading edge and, at the trailing edge,
// a value or the row's own controls. Rows after the first draw a separator above.
Item {
    id: row

    property string label
    property string value
    property bool separated: false
    default property alias trailing: trailingRow.data

    Layout.fillWidth: true
    implicitHeight: Math.max(40, content.implicitHeight + 16)

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        visible: row.separated
        height: 1
        color: Colors.separator
    }

    RowLayout {
        id: content

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        Label {
            Layout.fillWidth: true
            visible: row.label.length > 0
            text: row.label
            textFormat: Text.PlainText
            font.pixelSize: Typography.body
            wrapMode: Text.Wrap
        }
        Label {
            Layout.maximumWidth: row.width * 0.6
            visible: row.value.length > 0
            text: row.value
            textFormat: Text.PlainText
            font.pixelSize: Typography.body
            color: Colors.secondaryText
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideMiddle
            Accessible.name: row.label + ": " + row.value
        }
        RowLayout {
            id: trailingRow
            visible: children.length > 0
            spacing: 8
        }
    }
}
