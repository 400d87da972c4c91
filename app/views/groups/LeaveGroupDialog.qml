import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The question before leaving a group; "Esci" is the only way out of it that leaves.
// Return, like Escape, keeps the user in the group: what cannot be undone takes a
// deliberate press.
Sheet {
    id: dialog

    property string message

    signal confirmed()

    title: "Uscire dal gruppo?"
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
            content: dialog.message
            color: Colors.secondaryText
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 8

            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "cancelLeave"
                text: "Annulla"
                focus: true
                onClicked: dialog.close()
            }
            AppButton {
                objectName: "confirmLeave"
                text: "Esci"
                highlighted: true
                destructive: true
                onClicked: {
                    dialog.confirmed()
                    dialog.close()
                }
            }
        }
    }
}
