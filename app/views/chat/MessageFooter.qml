import QtQuick
import Quillo

// The bubble's corner: the edited marker, the time and, on one's own messages, the ticks.
Row {
    id: root

    property bool isMine: false
    property bool isEdited: false
    property bool showsTicks: false
    property string time
    property int delivery: DeliveryState.Sent

    readonly property color tint: isMine ? Colors.mySecondary : Colors.secondaryText

    spacing: 3

    Text {
        visible: root.isEdited
        anchors.verticalCenter: parent.verticalCenter
        // Empty while hidden: a hidden text is laid out all the same.
        text: root.isEdited ? "modificato" : ""
        textFormat: Text.PlainText
        font.pixelSize: Typography.caption
        font.italic: true
        color: root.tint
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.time
        textFormat: Text.PlainText
        font.pixelSize: Typography.caption
        color: root.tint
    }
    TicksView {
        visible: root.showsTicks
        anchors.verticalCenter: parent.verticalCenter
        delivery: root.delivery
        color: root.tint
    }
}
