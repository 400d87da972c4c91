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
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: dialog.message
            textFormat: Text.PlainText
            color: Colors.secondaryText
            wrapMode: Text.Wrap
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
                id: leave
                text: "Esci"
                highlighted: true
                background: Rectangle {
                    implicitWidth: 64
                    implicitHeight: 28
                    radius: 7
                    color: Colors.redFill
                    opacity: leave.down ? 0.8 : 1.0
                }
                onClicked: {
                    dialog.confirmed()
                    dialog.close()
                }
            }
        }
    }
}
