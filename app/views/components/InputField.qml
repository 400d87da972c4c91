import QtQuick
import QtQuick.Controls
import Quillo

// A single-line text field of the program's forms.
TextField {
    id: field

    leftPadding: 10
    rightPadding: 10
    font.pixelSize: Typography.body
    selectByMouse: true
    Accessible.role: Accessible.EditableText
    // The example in an empty field is heard too, as it is seen.
    Accessible.description: placeholderText

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 30
        radius: 7
        color: Colors.textBackground
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Colors.accent : Colors.separator
    }
}
