import QtQuick
import QtQuick.Templates as T

// A label draws its text as written: labels show names and other texts of the server,
// which must never be read as markup. A label that means markup says so.
// It leaves the accessibility tree while hidden or empty.
T.Label {
    id: control

    color: control.palette.windowText
    linkColor: control.palette.link
    textFormat: Text.PlainText
    Accessible.ignored: !visible || text.length === 0
}
