import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The first section of an inspector: the avatar beside the title and one caption line.
// An editable card shows a name field in place of the title; Return in it is `accepted`.
RowLayout {
    id: card

    property string avatarName
    property string avatarSeed
    property int kind: AvatarKind.Company
    property bool isOnline: false
    property url origin
    property string title
    property string caption
    property bool editable: false
    property string fieldText
    property string placeholder

    signal edited(string text)
    signal accepted()

    spacing: 12

    AvatarView {
        Layout.alignment: Qt.AlignVCenter
        name: card.avatarName
        seed: card.avatarSeed
        size: 48
        kind: card.kind
        isOnline: card.isOnline
        origin: card.origin
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 2

        Text {
            Layout.fillWidth: true
            visible: !card.editable
            text: card.title
            color: Colors.text
            textFormat: Text.PlainText
            font.pixelSize: Typography.title3
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        TextField {
            id: field
            objectName: "inspectorTitleField"
            Layout.fillWidth: true
            visible: card.editable
            text: card.fieldText
            placeholderText: card.placeholder
            Accessible.name: card.placeholder
            Accessible.ignored: !visible
            onTextEdited: card.edited(text)
            onAccepted: card.accepted()
            leftPadding: 0
            rightPadding: 0
            font.pixelSize: Typography.title3
            font.weight: Font.DemiBold
            selectByMouse: true
            // A long name shows from its start, where it is read, while the keyboard is
            // elsewhere: the cursor, which the field scrolls to, waits at the start.
            onActiveFocusChanged: if (!activeFocus) cursorPosition = 0
            onTextChanged: if (!activeFocus) cursorPosition = 0
            background: Item {
                implicitHeight: 26
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: 1
                    visible: field.activeFocus
                    color: Colors.accent
                }
            }
        }
        Label {
            Layout.fillWidth: true
            visible: card.caption.length > 0
            text: card.caption
            textFormat: Text.PlainText
            font.pixelSize: Typography.caption
            color: Colors.secondaryText
            wrapMode: Text.Wrap
        }
    }
}
