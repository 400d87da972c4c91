import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The workspace of staff, and of clients with several conversations: the sidebar, the
// chat of the selected conversation and, beside it, the inspector of what it is about.
// It presents the invitation sheet and the group editor.
Item {
    id: root

    required property AppModel model

    property bool showsNewGroup: false

    WorkspaceController {
        id: detail
        model: root.model
    }
    // Outlives the sheet, so a code made after it was closed still reaches the user.
    InviteController {
        id: invites
        model: root.model
    }

    function openNewGroup() {
        if (root.model.isStaff)
            root.showsNewGroup = true
    }

    Binding {
        target: root.Window.window
        when: root.Window.window !== null
        property: "title"
        value: detail.windowTitle
        restoreMode: Binding.RestoreBindingOrValue
    }

    Connections {
        target: root.model

        function onIsNewGroupRequestedChanged() {
            if (!root.model.isNewGroupRequested)
                return
            root.openNewGroup()
            root.model.isNewGroupRequested = false
        }
        function onSelectedConversationIDChanged() {
            // After the new chat screen has fixed its unread divider from the read
            // position, which this moves past.
            Qt.callLater(root.model.markVisibleConversationRead)
        }
    }
    // A request made while there was no workspace is not lost.
    Component.onCompleted: {
        if (root.model.isNewGroupRequested) {
            root.openNewGroup()
            root.model.isNewGroupRequested = false
        }
    }

    SplitView {
        anchors.fill: parent
        orientation: Qt.Horizontal

        handle: Rectangle {
            implicitWidth: 1
            color: Colors.separator
            containmentMask: Item {
                x: -3
                width: 7
                height: parent ? parent.height : 0
            }
        }

        Sidebar {
            SplitView.minimumWidth: 260
            SplitView.preferredWidth: 310
            SplitView.maximumWidth: 420
            model: root.model
            onNewGroup: root.openNewGroup()
            onInvite: root.model.presentInvite("")
        }

        ColumnLayout {
            SplitView.fillWidth: true
            SplitView.minimumWidth: 320
            spacing: 0

            HeaderBar {
                Layout.fillWidth: true
                visible: detail.hasConversation
                title: detail.title
                subtitle: detail.subtitle

                IconButton {
                    objectName: "inspectorToggle"
                    symbol: "sidebar.right"
                    symbolSize: 18
                    label: "Scheda"
                    help: detail.inspectorHelp
                    color: root.model.showsInspector ? Colors.accentText : Colors.secondaryText
                    onClicked: root.model.showsInspector = !root.model.showsInspector
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                // Made anew for every conversation: the chat screen's state is one
                // conversation's.
                Repeater {
                    model: detail.hasConversation ? [detail.conversationID] : []

                    Item {
                        id: page

                        required property string modelData

                        anchors.fill: parent

                        ChatView {
                            anchors.fill: parent
                            model: root.model
                            conversationID: page.modelData
                        }
                    }
                }
                ContentUnavailable {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 48)
                    visible: !detail.hasConversation
                    symbol: "bubble.left.and.bubble.right"
                    title: "Scegli una conversazione"
                    description: "Aziende e gruppi sono a sinistra, in ordine di ultimo messaggio."
                }
            }
        }

        DetailsColumn {
            SplitView.minimumWidth: 250
            SplitView.preferredWidth: 290
            SplitView.maximumWidth: 360
            visible: detail.hasConversation && root.model.showsInspector
            model: root.model
            inspector: detail.inspector
            conversationID: detail.conversationID
            clientID: detail.clientID
        }
    }

    Loader {
        active: root.model.isInviteSheetPresented
        sourceComponent: InviteSheet {
            controller: invites
            onClosed: root.model.isInviteSheetPresented = false
        }
    }
    Loader {
        active: root.showsNewGroup
        sourceComponent: GroupEditor {
            model: root.model
            mode: GroupEditorController.Create
            onClosed: root.showsNewGroup = false
        }
    }
}
