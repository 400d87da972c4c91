import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// Asks before a sign-out that would lose messages still waiting to be sent, saying how
// many. It opens when the controller asks for it. Return, like Escape, keeps the
// account: losing messages takes a deliberate press.
Sheet {
    id: dialog

    required property SignOutController controller

    title: "Vuoi uscire dall'account?"
    opensAtOnce: false
    contentWidth: Math.min(360, parent ? parent.width - 40 : 360)
    contentHeight: body.implicitHeight
    defaultEnabled: true
    onDefaultAction: dialog.close()

    ColumnLayout {
        id: body

        anchors.fill: parent
        spacing: 10

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.leftMargin: 20
            Layout.rightMargin: 20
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
            content: dialog.controller.warning + " Su questo computer si cancella anche la copia locale delle chat."
            color: Colors.secondaryText
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.topMargin: 8
            spacing: 8

            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "cancelSignOut"
                text: "Annulla"
                focus: true
                onClicked: dialog.close()
            }
            AppButton {
                objectName: "confirmSignOut"
                text: "Esci comunque"
                highlighted: true
                destructive: true
                onClicked: {
                    dialog.close()
                    dialog.controller.confirm()
                }
            }
        }
    }

    Connections {
        target: dialog.controller
        function onConfirmationRequested() { dialog.open() }
    }
}
