import QtQuick
import QtQuick.Controls
import Quillo

// Under a message the server refused: why, and the choice to send it again or drop it.
Row {
    id: root

    property string reason

    signal retry()
    signal discard()

    spacing: 6

    Label {
        text: "Non inviato: " + root.reason
        textFormat: Text.PlainText
        font.pixelSize: Typography.caption
        color: Colors.redText
    }
    LinkButton {
        text: "Riprova"
        pixelSize: Typography.caption
        onClicked: root.retry()
    }
    LinkButton {
        text: "Elimina"
        pixelSize: Typography.caption
        onClicked: root.discard()
    }
}
