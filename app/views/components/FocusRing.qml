import QtQuick
import Quillo

// The mark of keyboard focus, just outside the edge of the item it is declared in;
// shown only when `control` (by default that item) took the focus from the keyboard,
// never for a click. Give it the corner radius of the edge it surrounds.
Rectangle {
    objectName: "focusRing"
    property Item control: parent
    property real controlRadius: 6
    property real gap: 2

    anchors.fill: parent
    anchors.margins: -(gap + border.width)
    radius: controlRadius > 0 ? controlRadius + gap + border.width : 0
    visible: control !== null && control.visualFocus === true
    color: "transparent"
    border.width: 2
    border.color: Colors.accentText
    Accessible.ignored: true
}
