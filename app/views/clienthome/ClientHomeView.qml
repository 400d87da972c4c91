import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The home of a client user with one conversation: that conversation full size, under
// the firm's name, whether its staff is online, and the account menu.
Item {
    id: root

    required property AppModel model

    OrganizationController {
        id: organization
        model: root.model
    }

    // The main window's title while this screen is shown.
    readonly property string windowTitle: organization.title

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            Layout.fillWidth: true
            title: organization.title
            subtitle: organization.presence
            leading: AvatarView {
                name: organization.title
                seed: organization.title
                size: 28
                kind: AvatarKind.Company
                isOnline: organization.isStaffOnline
            }

            ConnectionIndicator {
                session: root.model.session
            }
            ChatSearchToggle {
                id: searchToggle
            }
            AccountMenuButton {
                model: root.model
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Repeater {
                model: organization.firstConversationID.length > 0 ? [organization.firstConversationID] : []
                onItemAdded: (index, item) => searchToggle.chat = item.chat
                onItemRemoved: (index, item) => {
                    if (searchToggle.chat === item.chat)
                        searchToggle.chat = null
                }

                Item {
                    id: page

                    required property string modelData
                    readonly property alias chat: chat

                    anchors.fill: parent

                    ChatView {
                        id: chat
                        // The whole window is one conversation: its messages and its
                        // composer stand in one column, whose lines stay short enough to read.
                        readingWidth: 780
                        anchors.fill: parent
                        model: root.model
                        conversationID: page.modelData
                    }
                }
            }
            ContentUnavailable {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 48)
                visible: organization.firstConversationID.length === 0
                symbol: "bubble.left.and.bubble.right"
                title: "Nessuna conversazione"
                description: "Il tuo account non è ancora collegato a una conversazione. Contatta lo staff."
            }
        }
    }
}
