import QtQuick
import QtQuick.Controls
import Quillo

// A single-line field of the sign-in form: Return submits the form, and the keyboard
// focus goes both ways between the field and the form's `focus`.
TextField {
    id: input

    required property LoginController login
    // The LoginController.Field this field stands for.
    required property int field
    property bool secure: false
    // What the field is, as assistive technology names it; what the empty field shows
    // is said after it.
    property string label: placeholderText

    implicitHeight: 30
    leftPadding: 9
    rightPadding: 9
    echoMode: secure ? TextInput.Password : TextInput.Normal
    font.pixelSize: Typography.body
    color: Colors.text
    placeholderTextColor: Colors.secondaryText
    selectByMouse: true
    Accessible.name: label
    // The error about the field while it stands.
    Accessible.description: (login.errorField === field ? login.errorMessage : "") || placeholderText
    Accessible.ignored: !visible

    background: Rectangle {
        radius: 6
        color: Colors.textBackground
        border.width: input.activeFocus ? 2 : 1
        border.color: input.activeFocus ? Colors.accent : Colors.separator
    }

    onActiveFocusChanged: if (activeFocus) login.focus = field
    onAccepted: login.submit()

    Connections {
        target: input.login
        function onFocusRequested(requested) {
            if (requested === input.field && input.visible)
                input.forceActiveFocus()
        }
    }
}
