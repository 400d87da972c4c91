import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// One conversation in the sidebar: its avatar with the online dot, the title with the
// time of the last message, and the preview with the ticks of one's own last message
// (or who is typing) and the unread badge.
// An item delegate, so that assistive technology hears a list item.
ItemDelegate {
    id: row

    required property string conversationID
    required property string title
    required property bool isGroup
    required property string avatarSeed
    required property bool isOnline
    required property string timeLabel
    required property var unread
    required property string badge
    required property string unreadLabel
    required property bool showsTicks
    required property int delivery
    required property string preview
    required property int previewStyle

    property bool selected: false
    // The list has the keyboard focus on this row.
    property bool showsFocus: false
    property url origin

    readonly property bool hasUnread: unread > 0

    implicitHeight: content.implicitHeight + 16
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: row.selected ? Colors.accentSoft : Colors.text
            opacity: row.selected ? 1.0 : (row.pressed ? 0.08 : (row.hovered ? 0.04 : 0))
        }
        FocusRing {
            control: row
            controlRadius: 8
            visible: row.showsFocus
        }
    }

    contentItem: Item {
        RowLayout {
            id: content
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 10

            AvatarView {
                Layout.alignment: Qt.AlignVCenter
                name: row.title
                seed: row.avatarSeed
                size: 40
                kind: row.isGroup ? AvatarKind.Group : AvatarKind.Company
                isOnline: row.isOnline
                origin: row.origin
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    Label {
                        Layout.fillWidth: true
                        text: row.title
                        textFormat: Text.PlainText
                        font.pixelSize: Typography.headline
                        font.weight: row.hasUnread ? Font.Bold : Font.DemiBold
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.alignment: Qt.AlignBaseline
                        visible: row.timeLabel.length > 0
                        text: row.timeLabel
                        textFormat: Text.PlainText
                        font.pixelSize: Typography.caption
                        color: row.hasUnread ? Colors.accentText : Colors.secondaryText
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    TicksView {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 3
                        visible: row.showsTicks
                        delivery: row.delivery
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        text: row.preview
                        textFormat: Text.PlainText
                        font.pixelSize: Typography.callout
                        // What stands for a message, not its words, is slanted.
                        font.italic: row.previewStyle === ConversationListModel.TypingPreview
                                     || row.previewStyle === ConversationListModel.DeletedPreview
                                     || row.previewStyle === ConversationListModel.NoMessagePreview
                        color: row.previewStyle === ConversationListModel.TypingPreview ? Colors.accentText
                             : row.previewStyle === ConversationListModel.NoMessagePreview ? Colors.tertiaryText
                             : Colors.secondaryText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 1
                        visible: row.hasUnread
                        implicitWidth: Math.max(implicitHeight, count.implicitWidth + 12)
                        implicitHeight: count.implicitHeight + 2
                        radius: height / 2
                        color: Colors.accent
                        Accessible.role: Accessible.StaticText
                        Accessible.name: row.unreadLabel
                        Accessible.ignored: !visible

                        Text {
                            id: count
                            anchors.centerIn: parent
                            text: row.badge
                            textFormat: Text.PlainText
                            font.pixelSize: Typography.caption
                            font.weight: Font.Bold
                            color: "white"
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }

    Accessible.name: title
    // Heard after the title as the keys pass over the row, as the row shows it.
    Accessible.description: [hasUnread ? unreadLabel : "", timeLabel, preview].filter(part => part.length > 0).join(", ")
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: clicked()
}
