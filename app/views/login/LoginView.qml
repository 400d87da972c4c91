import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The sign-in screen. For now it offers the demonstrations only.
Item {
    id: root

    required property AppModel model

    LoginController {
        id: login
        model: root.model
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: 340
        spacing: 6

        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 18
            text: "Quillo"
            font.pixelSize: Typography.title
            font.weight: Font.Bold
        }
        Label {
            text: "Prova senza server"
            font.pixelSize: Typography.headline
            font.weight: Font.DemiBold
        }
        Label {
            Layout.fillWidth: true
            text: "Una demo con dati inventati, che restano su questo computer e spariscono all'uscita."
            font.pixelSize: Typography.caption
            color: Colors.secondaryText
            wrapMode: Text.Wrap
        }
        RowLayout {
            spacing: 8
            enabled: !login.isWorking

            AppButton {
                text: "Demo come staff"
                onClicked: login.startDemo(LoginController.StaffDemo)
            }
            AppButton {
                text: "Demo come cliente"
                onClicked: login.startDemo(LoginController.ClientDemo)
            }
        }
        Label {
            Layout.fillWidth: true
            visible: login.errorMessage.length > 0
            text: login.errorMessage
            textFormat: Text.PlainText
            color: Colors.red
            wrapMode: Text.Wrap
        }
    }
}
