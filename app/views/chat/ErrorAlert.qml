import QtQuick
import QtQuick.Controls
import Quillo

// Tells that an operation on a message failed, with the error's own words.
Dialog {
    id: alert

    property string text

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    title: "Non è stato possibile"
    width: 340

    Label {
        width: parent.width
        text: alert.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        AppButton {
            text: "OK"
            highlighted: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
