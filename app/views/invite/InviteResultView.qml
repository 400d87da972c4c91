import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A created invitation: the code to send, until when it is valid, and a ready-to-send
// message that one button copies.
ColumnLayout {
    id: view

    required property InviteController controller

    signal done()

    // The keyboard starts on "Fine", the default button, so that Return presses the
    // button drawn as the one it presses.
    function focusDefault() {
        KeyboardUse.giveFocus(doneButton)
    }

    spacing: 16

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 20
        spacing: 8

        Symbol {
            name: "checkmark.seal.fill"
            size: 22
            color: Colors.online
        }
        Text {
            text: "Invito pronto"
            textFormat: Text.PlainText
            font.pixelSize: Typography.title2
            font.weight: Font.Bold
            color: Colors.onlineText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
    Label {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        text: view.controller.sentence
        textFormat: Text.PlainText
        font.pixelSize: Typography.body
        wrapMode: Text.Wrap
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        implicitHeight: code.implicitHeight + 28
        color: Colors.surface
        radius: 12

        SelectableText {
            id: code
            objectName: "inviteCode"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 24)
            text: view.controller.code
            wrapMode: TextEdit.NoWrap
            font.pixelSize: 34
            font.weight: Font.DemiBold
            font.family: "monospace"
            horizontalAlignment: TextEdit.AlignHCenter
        }
    }
    GroupBox {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        title: "Messaggio pronto da mandare"
        // The box's own padding, as every card's; its title stands 6 above it.
        padding: 10
        topPadding: label.implicitHeight + 6 + padding
        label: Label {
            x: 2
            text: "Messaggio pronto da mandare"
            font.pixelSize: Typography.callout
            font.weight: Font.DemiBold
            color: Colors.secondaryText
        }
        background: Rectangle {
            y: parent.topPadding - parent.padding
            height: parent.height - y
            radius: 8
            color: Colors.surface
            border.width: 1
            border.color: Colors.separator
        }

        SelectableText {
            objectName: "inviteMessage"
            width: parent.width
            text: view.controller.message
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 20
        spacing: 8

        AppButton {
            id: copyButton
            objectName: "inviteCopy"
            symbol: view.controller.copied ? "checkmark" : "doc.on.doc"
            text: view.controller.copied ? "Copiato" : "Copia il messaggio"
            // A click copies and leaves the keyboard where it was, on "Fine"; Tab still
            // reaches it.
            focusPolicy: Qt.TabFocus
            onClicked: view.controller.copyMessage()
        }
        Item { Layout.fillWidth: true }
        AppButton {
            id: doneButton
            text: "Fine"
            highlighted: true
            onClicked: view.done()
        }
    }
}
