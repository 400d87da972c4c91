import QtQuick
import QtQuick.Controls
import Quillo

// What stands in a deleted message's bubble; it leaves room for the footer's time.
Row {
    id: root

    property bool isMine: false
    property real reservedWidth: 0

    spacing: 4
    rightPadding: reservedWidth

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: "nosign"
        size: 12
        color: Colors.secondaryText
    }
    Label {
        text: root.isMine ? "Hai eliminato questo messaggio" : "Messaggio eliminato"
        textFormat: Text.PlainText
        font.pixelSize: Typography.body
        font.italic: true
        color: Colors.secondaryText
    }
}
