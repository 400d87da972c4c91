import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A settings row with a switch; `toggled` reports only what the user did.
FormRow {
    id: row

    property bool checked: false
    signal toggled(bool checked)

    Switch {
        id: control

        checked: row.checked
        enabled: row.enabled
        onToggled: row.toggled(checked)
        Accessible.name: row.label

        indicator: Rectangle {
            implicitWidth: 38
            implicitHeight: 22
            x: control.leftPadding
            y: (control.height - height) / 2
            radius: height / 2
            color: control.checked ? Colors.accent : Colors.switchOff
            opacity: control.enabled ? 1 : 0.45

            Rectangle {
                x: control.checked ? parent.width - width - 2 : 2
                y: 2
                width: parent.height - 4
                height: width
                radius: width / 2
                color: "white"
                border.width: 1
                border.color: Qt.rgba(0, 0, 0, 0.12)
                Behavior on x { NumberAnimation { duration: 120 } }
            }
            FocusRing {
                control: control
                controlRadius: height / 2
            }
        }
        Accessible.onToggleAction: toggle()
        Accessible.onPressAction: {
            toggle()
            row.toggled(checked)
        }
    }
}
