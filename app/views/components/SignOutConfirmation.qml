import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// Asks before a sign-out that would lose messages still waiting to be sent, saying how
// many. Open it when the controller asks for it. Return, like Escape, keeps the account:
// losing messages takes a deliberate press.
Dialog {
    id: dialog

    required property SignOutController controller

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(360, parent ? parent.width - 40 : 360)
    padding: 20
    closePolicy: Popup.CloseOnEscape
    focus: true

    background: Rectangle {
        radius: 10
        color: Colors.surface
        border.width: 1
        border.color: Colors.separator
    }

    contentItem: ColumnLayout {
        spacing: 10

        Keys.onReturnPressed: dialog.close()
        Keys.onEnterPressed: dialog.close()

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
                objectName: "cancelSignOut"
                text: "Annulla"
                focus: true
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
