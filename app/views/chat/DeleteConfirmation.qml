import QtQuick
import QtQuick.Controls
import Quillo

// Asked before a message is deleted for everyone; dismissing it sends nothing.
Dialog {
    id: dialog

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    title: "Eliminare il messaggio per tutti?"
    width: 340

    Label {
        width: parent.width
        text: "Al suo posto tutti vedranno «Messaggio eliminato»."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        AppButton {
            text: "Annulla"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        AppButton {
            text: "Elimina per tutti"
            highlighted: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
