import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// Who received and who read one's own message: loaded once when shown.
ColumnLayout {
    id: root

    required property AppModel model
    required property string conversationID
    // 64-bit: a double holds it whole.
    required property double seq
    required property string text

    width: 300
    spacing: 10

    MessageInfoModel {
        id: info
        model: root.model
        conversationID: root.conversationID
        seq: root.seq
        Component.onCompleted: load()
    }

    // A text, not a label: a label takes back its role as the screen reader starts to
    // read it.
    Text {
        Layout.topMargin: 16
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        text: "Info messaggio"
        color: Colors.text
        textFormat: Text.PlainText
        font.pixelSize: Typography.headline
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Label {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        text: root.text
        textFormat: Text.PlainText
        color: Colors.secondaryText
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        height: 1
        color: Colors.separator
    }
    Label {
        Layout.leftMargin: 16
        visible: info.state === MessageInfoModel.Loaded && info.rows.length === 0
        text: "Nessun altro in questa conversazione."
        textFormat: Text.PlainText
        color: Colors.secondaryText
    }
    Label {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        visible: info.state === MessageInfoModel.Failed
        text: info.error
        textFormat: Text.PlainText
        color: Colors.redText
        wrapMode: Text.Wrap
    }
    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 24
        Layout.preferredHeight: 24
        visible: info.state === MessageInfoModel.Loading
        running: visible
        Accessible.name: "Caricamento delle conferme"
    }
    Repeater {
        model: info.rows

        RowLayout {
            required property var modelData

            Layout.preferredWidth: root.width - 32
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 10

            AvatarView {
                size: 26
                name: modelData.avatarName
                seed: modelData.seed
                photo: modelData.photo
                origin: root.model.server
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1

                Label {
                    Layout.fillWidth: true
                    text: modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: modelData.status
                    textFormat: Text.PlainText
                    font.pixelSize: Typography.caption
                    color: Colors.secondaryText
                }
            }
            TicksView {
                delivery: modelData.delivery
                color: Colors.secondaryText
            }
        }
    }
    Item {
        Layout.preferredHeight: 6
    }
}
