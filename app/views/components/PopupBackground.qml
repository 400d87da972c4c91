import QtQuick
import Quillo

// The face of everything that floats over a window (menus, popovers, dialogs, sheets,
// tooltips): a rounded card with a hairline border and a soft shadow beneath.
Rectangle {
    // 1 for menus and dialogs; a tooltip casts a fainter one.
    property real shadowStrength: 1.0

    implicitWidth: 40
    implicitHeight: 24
    radius: 8
    color: Colors.controlBackground
    border.width: 1
    border.color: Colors.separator

    // A blurred rounded square cut in nine: its corners keep their size, its edges
    // stretch. It reaches 16 px out, 2 px further down than up. The dark appearance
    // needs a darker shadow to show at all.
    BorderImage {
        z: -1
        anchors.fill: parent
        anchors.margins: -16
        anchors.topMargin: -14
        anchors.bottomMargin: -18
        source: "qrc:/Quillo/theme/images/popup-shadow.png"
        border { left: 24; right: 24; top: 24; bottom: 24 }
        opacity: (Theme.dark ? 0.6 : 0.22) * parent.shadowStrength
    }
}
