import QtQuick
import QtQuick.Controls
import Quillo

// A button drawn as a link: text only, in the link colour.
AbstractButton {
    id: control

    property string help
    property int pixelSize: Typography.body
    property color color: Colors.link

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    contentItem: Text {
        id: label
        text: control.text
        textFormat: Text.PlainText
        font.pixelSize: control.pixelSize
        font.weight: control.font.weight
        font.underline: control.hovered
        color: control.enabled ? control.color : Colors.secondaryText
        opacity: control.pressed ? 0.7 : 1.0
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    FocusRing {
        controlRadius: 3
    }

    ToolTip.visible: help.length > 0 && hovered
    ToolTip.text: help
    ToolTip.delay: 600
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: help
    Accessible.onPressAction: if (enabled) clicked()
}
