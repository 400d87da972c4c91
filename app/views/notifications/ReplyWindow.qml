import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A reply to a notification, where the desktop cannot take one inside it.
ThemedWindow {
    id: window

    required property ReplyPrompt prompt

    title: "Rispondi"
    width: 380
    height: 150
    minimumWidth: 300
    minimumHeight: 130
    flags: Qt.Dialog

    // Nothing blank is sent, by the button or by Return.
    readonly property bool canSend: field.text.trim().length > 0

    function send() {
        if (!canSend)
            return
        window.prompt.send(field.text)
        window.close()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        Label {
            Layout.fillWidth: true
            text: window.prompt.title
            textFormat: Text.PlainText
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        InputField {
            id: field
            Layout.fillWidth: true
            placeholderText: "Scrivi una risposta"
            focus: true
            Accessible.name: "Scrivi una risposta"
            onAccepted: window.send()
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            AppButton {
                text: "Annulla"
                onClicked: window.close()
            }
            AppButton {
                text: "Invia"
                highlighted: true
                enabled: window.canSend
                onClicked: window.send()
            }
        }
    }
    Shortcut {
        sequence: "Esc"
        onActivated: window.close()
    }
}
