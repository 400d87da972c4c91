import QtQuick
import Quillo

// What stands in a deleted message's bubble; it leaves room for the footer's time.
Row {
    id: root

    property bool isMine: false
    // The footer's width with the space before it.
    property real footerRoom: 0

    readonly property real blockWidth: implicitWidth
    readonly property real blockHeight: implicitHeight

    spacing: 4
    rightPadding: footerRoom

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: "nosign"
        size: 12
        color: Colors.secondaryText
    }
    Text {
        text: root.isMine ? "Hai eliminato questo messaggio" : "Messaggio eliminato"
        textFormat: Text.PlainText
        font.pixelSize: Typography.body
        font.italic: true
        color: Colors.secondaryText
    }
}
