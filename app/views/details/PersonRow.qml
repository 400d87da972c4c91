import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A person wherever the workspace lists people: the avatar with the online dot, the
// name and a second line (a detail, else the e-mail address) that can be selected.
RowLayout {
    id: row

    required property string userID
    required property string name
    required property string avatar
    required property string secondLine
    required property bool hasSecondLine
    required property bool isOnline
    property url origin

    spacing: 8

    AvatarView {
        Layout.alignment: Qt.AlignVCenter
        name: row.name
        seed: row.userID
        size: 28
        isOnline: row.isOnline
        kind: AvatarKind.Person
        photo: row.avatar
        origin: row.origin
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 0

        Label {
            Layout.fillWidth: true
            text: row.name
            textFormat: Text.PlainText
            font.pixelSize: Typography.body
            wrapMode: Text.Wrap
        }
        SelectableText {
            Layout.fillWidth: true
            visible: row.hasSecondLine
            text: row.secondLine
            font.pixelSize: Typography.caption
            color: Colors.secondaryText
        }
    }
}
