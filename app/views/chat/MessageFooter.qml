import QtQuick
import Quillo

// The bubble's corner: the edited marker, the time and, on one's own messages, the ticks.
Item {
    id: root

    // The space kept between the end of the text and the footer.
    readonly property real gap: 9

    property bool isMine: false
    property bool isEdited: false
    property bool showsTicks: false
    property string time
    property int delivery: DeliveryState.Sent

    readonly property color tint: isMine ? Colors.mySecondary : Colors.secondaryText

    implicitWidth: label.implicitWidth + (ticks.item ? 3 + ticks.item.implicitWidth : 0)
    implicitHeight: label.implicitHeight

    // "modificato" in italics before the time: one text, made of our own words.
    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        text: root.isEdited ? "<i>modificato</i>&nbsp;" + root.time : root.time
        textFormat: root.isEdited ? Text.StyledText : Text.PlainText
        font.pixelSize: Typography.caption
        color: root.tint
        // Said by the message's sentence.
        Accessible.ignored: true
    }
    Loader {
        id: ticks
        active: root.showsTicks
        anchors.verticalCenter: parent.verticalCenter
        x: label.implicitWidth + 3
        sourceComponent: TicksView {
            delivery: root.delivery
            color: root.tint
            Accessible.ignored: true
        }
    }
}
