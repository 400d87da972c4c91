import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A push button that assistive technology can press like a click, with an optional
// symbol before its title and an optional help text shown as a tooltip.
// `highlighted` makes it the accent-filled primary one, `destructive` writes it in red;
// both together fill it red, the button that confirms what cannot be undone.
Button {
    id: control

    property string help
    property string symbol
    // A request runs: a small progress indicator in place of the title.
    property bool busy: false
    // Red: the button ends or removes something.
    property bool destructive: false

    leftPadding: 14
    rightPadding: 14
    topPadding: 6
    bottomPadding: 6
    font.pixelSize: Typography.body

    contentItem: RowLayout {
        spacing: 6
        opacity: control.enabled ? 1.0 : 0.45

        Symbol {
            visible: control.symbol.length > 0 && !control.busy
            name: control.symbol
            size: 14
            color: title.color
        }
        Text {
            id: title
            Layout.fillWidth: true
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.highlighted ? "white" : (control.destructive ? Colors.redText : Colors.text)
            opacity: control.busy ? 0 : 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 28
        radius: 7
        color: !control.highlighted ? Colors.controlBackground
             : control.destructive ? Colors.redFill : Colors.accent
        border.width: control.highlighted ? 0 : 1
        border.color: Colors.separator
        opacity: control.enabled || control.busy ? 1.0 : 0.6

        BusyIndicator {
            anchors.centerIn: parent
            width: 16
            height: 16
            visible: control.busy
            running: visible
            Accessible.name: "In corso"
            palette.dark: control.highlighted ? "white" : Colors.secondaryText
        }

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.highlighted ? "black" : Colors.text
            opacity: control.down ? 0.14 : (control.hovered ? 0.05 : 0)
        }
    }

    FocusRing {
        controlRadius: 7
    }

    ToolTip.visible: help.length > 0 && hovered
    ToolTip.text: help
    ToolTip.delay: 600
    Accessible.role: Accessible.Button
    // A button showing only its symbol is named by its help text.
    Accessible.name: text.length > 0 ? text : help
    Accessible.description: help
    Accessible.onPressAction: if (enabled) clicked()
}
