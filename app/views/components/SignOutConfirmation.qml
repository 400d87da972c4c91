import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// Asks before a sign-out that would lose messages still waiting to be sent, saying how
// many. Open it when the controller asks for it.
Dialog {
    id: dialog

    required property SignOutController controller

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(360, parent ? parent.width - 40 : 360)
    padding: 20
    closePolicy: Popup.CloseOnEscape

    contentItem: ColumnLayout {
        spacing: 10

        Label {
            Layout.fillWidth: true
            text: "Vuoi uscire dall'account?"
            textFormat: Text.PlainText
            font.pixelSize: Typography.title3
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }
        Label {
            Layout.fillWidth: true
            text: dialog.controller.warning + " Su questo computer si cancella anche la copia locale delle chat."
            textFormat: Text.PlainText
            color: Colors.secondaryText
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8

            Item { Layout.fillWidth: true }
            AppButton {
                text: "Annulla"
                onClicked: dialog.close()
            }
            AppButton {
                objectName: "confirmSignOut"
                text: "Esci comunque"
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
