import QtQuick
import QtQuick.Controls
import Quillo

// An error in answer to what the user did, in red where it concerns: a screen reader
// hears it as it appears, and each new one. Nothing while `text` is empty.
Announcement {
    id: root

    // What shows the error, to be set as the place wants it.
    readonly property alias label: label

    lasting: true
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Label {
        id: label
        width: root.width
        text: root.text
        textFormat: Text.PlainText
        color: Colors.redText
        wrapMode: Text.Wrap
        // Heard through the error itself.
        Accessible.ignored: true
    }
}
