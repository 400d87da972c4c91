import QtQuick
import QtQuick.Controls
import Quillo

// Under a message the server refused: why, and the choice to send it again or drop it.
Row {
    id: root

    // "Non inviato: " and why.
    property string line

    signal retry()
    signal discard()

    spacing: 6

    Label {
        text: root.line
        textFormat: Text.PlainText
        font.pixelSize: Typography.caption
        color: Colors.redText
    }
    // Semibold: as strong as the reason beside them, where plain link text looked fainter.
    LinkButton {
        text: "Riprova"
        pixelSize: Typography.caption
        font.weight: Font.DemiBold
        // From the keyboard, the message's menu retries and discards.
        focusPolicy: Qt.NoFocus
        onClicked: root.retry()
    }
    LinkButton {
        text: "Elimina"
        pixelSize: Typography.caption
        font.weight: Font.DemiBold
        focusPolicy: Qt.NoFocus
        onClicked: root.discard()
    }
}
