import QtQuick
import Quillo

// Text the user may select and copy, never edit; always plain text. Out of the
// accessibility tree while hidden or empty.
TextEdit {
    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    activeFocusOnPress: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    font.pixelSize: Typography.body
    color: Colors.text
    selectionColor: Colors.accent
    selectedTextColor: "white"
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: !visible || text.length === 0
}
