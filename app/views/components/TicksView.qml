import QtQuick
import Quillo

// How far one's own message has got: a clock while sending, one check once stored, two
// once delivered, two coloured ones once read, a red mark when sending failed. Unless
// read or failed, the marks take `color`, the footer's own colour.
Item {
    id: root

    property int delivery: DeliveryState.Sent
    property color color: Colors.secondaryText

    readonly property bool doubleMark: delivery === DeliveryState.Delivered || delivery === DeliveryState.Read
    readonly property color markColor: delivery === DeliveryState.Read ? Colors.readTick
                                     : delivery === DeliveryState.Failed ? Colors.red : color

    implicitWidth: delivery === DeliveryState.Failed ? 12 : (doubleMark ? 15 : 11)
    implicitHeight: 11

    Accessible.role: Accessible.Graphic
    Accessible.name: DeliveryWords.label(delivery)
    // Not drawn, not heard.
    Accessible.ignored: !visible

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: root.delivery === DeliveryState.Sending ? "clock"
            : root.delivery === DeliveryState.Failed ? "exclamationmark.circle.fill" : "checkmark"
        size: root.delivery === DeliveryState.Failed ? 12 : 11
        color: root.markColor
    }
    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        x: 4
        visible: root.doubleMark
        name: "checkmark"
        size: 11
        color: root.markColor
    }
}
