import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// Asked before a message is deleted for everyone; dismissing it sends nothing. It opens
// on "Annulla", and Return, like Escape, keeps the message: deleting it for everyone
// takes a deliberate press.
Sheet {
    id: dialog

    signal confirmed()

    title: "Eliminare il messaggio per tutti?"
    opensAtOnce: false
    contentWidth: 360
    contentHeight: body.implicitHeight
    defaultEnabled: true
    onDefaultAction: dialog.close()

    ColumnLayout {
        id: body
        anchors.fill: parent
        spacing: 0

        Text {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.bottomMargin: 6
            text: dialog.title
            color: Colors.text
            textFormat: Text.PlainText
            font.pixelSize: Typography.title3
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        ShortText {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            content: "Al suo posto tutti vedranno «Messaggio eliminato»."
            color: Colors.secondaryText
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 8

            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "cancelDelete"
                text: "Annulla"
                focus: true
                onClicked: dialog.close()
            }
            AppButton {
                objectName: "confirmDelete"
                text: "Elimina per tutti"
                highlighted: true
                destructive: true
                onClicked: {
                    // Told before it closes: whoever made it may drop it on closing,
                    // and its handlers with it.
                    dialog.confirmed()
                    dialog.close()
                }
            }
        }
    }
}
