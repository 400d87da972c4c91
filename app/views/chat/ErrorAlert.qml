import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// Tells that an operation on a message failed, with the error's own words. It opens on
// "OK"; Return and Escape close it too.
Sheet {
    id: alert

    property string text

    title: "Non è stato possibile"
    opensAtOnce: false
    contentWidth: 340
    contentHeight: body.implicitHeight
    defaultEnabled: true
    onDefaultAction: alert.close()

    ColumnLayout {
        id: body
        anchors.fill: parent
        spacing: 0

        Text {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.bottomMargin: 6
            text: alert.title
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
            content: alert.text
            color: Colors.secondaryText
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 8

            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "closeAlert"
                text: "OK"
                highlighted: true
                focus: true
                onClicked: alert.close()
            }
        }
    }
}
