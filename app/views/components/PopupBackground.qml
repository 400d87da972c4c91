import QtQuick
import Quillo

// The face of everything that floats over a window (menus, popovers, dialogs, sheets,
// tooltips): a rounded card with a hairline border and a soft shadow beneath.
Rectangle {
    id: card

    // 1 for menus and dialogs; a tooltip casts a fainter one.
    property real shadowStrength: 1.0

    implicitWidth: 40
    implicitHeight: 24
    radius: 8
    color: Colors.controlBackground
    border.width: 1
    border.color: Colors.separator

    // The shadow: rings a pixel apart around the card, 2 px lower than it, fading out
    // over 12 px. The dark appearance needs a darker one to show at all.
    Repeater {
        model: 12

        Rectangle {
            required property int index
            readonly property real spread: index + 1

            z: -1
            x: -spread
            y: -spread + 2
            width: card.width + 2 * spread
            height: card.height + 2 * spread
            radius: card.radius + spread
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, (Theme.dark ? 0.3 : 0.09) * card.shadowStrength
                                          * Math.exp(-spread * spread / 32))
        }
    }
}
