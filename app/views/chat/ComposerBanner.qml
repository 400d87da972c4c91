import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// Above the field while answering or correcting: which message, and a way out.
Item {
    id: root

    property bool isEditing: false
    property string title
    property string text

    signal cancel()

    implicitHeight: row.implicitHeight + 12

    Rectangle {
        id: ground
        anchors.fill: parent
        radius: 10
        color: Colors.textBackground
        border.width: 1
        border.color: Qt.rgba(Colors.text.r, Colors.text.g, Colors.text.b, 0.06)

        Item {
            width: 3
            height: parent.height
            clip: true

            Rectangle {
                width: 20
                height: parent.height
                radius: 10
                color: Colors.accent
            }
        }
    }

    RowLayout {
        id: row
        anchors { fill: parent; leftMargin: 12; rightMargin: 8; topMargin: 6; bottomMargin: 6 }
        spacing: 10

        Symbol {
            name: root.isEditing ? "pencil" : "arrowshape.turn.up.left.fill"
            size: 16
            color: Colors.accentText
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1

            Label {
                objectName: "bannerTitle"
                text: root.title
                textFormat: Text.PlainText
                font.pixelSize: Typography.caption
                font.weight: Font.DemiBold
                color: Colors.accentText
            }
            Label {
                Layout.fillWidth: true
                text: root.text
                textFormat: Text.PlainText
                font.pixelSize: Typography.callout
                color: Colors.secondaryText
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        IconButton {
            symbol: "xmark.circle.fill"
            label: "Annulla"
            help: "Annulla (Esc)"
            onClicked: root.cancel()
        }
    }
}
