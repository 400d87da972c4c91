import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The workspace of staff, and of clients with several conversations: the sidebar, the
// chat of the selected conversation and, beside it, the inspector of what it is about.
// It presents the invitation sheet and the group editor.
FocusScope {
    id: root

    required property AppModel model

    property bool showsNewGroup: false

    // The keyboard comes in with the screen: to the sidebar's search, until a chat takes it.
    focus: true

    WorkspaceController {
        id: workspace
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

    // The main window's title while this screen is shown.
    readonly property string windowTitle: workspace.windowTitle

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
            id: sidebar
            SplitView.minimumWidth: 260
            SplitView.preferredWidth: 310
            // The chat keeps its own minimum however narrow the window.
            SplitView.maximumWidth: Math.max(260, Math.min(420, root.width - 1 - detail.chatMinimumWidth))
            model: root.model
            onNewGroup: root.openNewGroup()
            onInvite: root.model.presentInvite("")
            onOpenChosen: if (chatPages.count > 0) chatPages.itemAt(0).chat.focusComposer(Qt.OtherFocusReason)
        }

        // The chat with, beside it, the inspector. Where the window is too narrow for
        // both, the inspector steps aside by itself and its toggle lays it over the chat.
        Item {
            id: detail

            readonly property int chatMinimumWidth: 320
            readonly property int inspectorMinimumWidth: 250
            readonly property int inspectorMaximumWidth: 360
            // The width the user gave the inspector by dragging its edge.
            property real inspectorPreferredWidth: 290
            readonly property real dockedWidth: Math.min(inspectorPreferredWidth, width - 1 - chatMinimumWidth)
            readonly property bool docked: dockedWidth >= inspectorMinimumWidth
            // Over the chat, while the window is narrow; never kept past that.
            property bool floats: false
            readonly property bool inspectorShown: workspace.hasConversation
                                                   && (docked ? root.model.showsInspector : floats)

            function toggleInspector() {
                if (docked)
                    root.model.showsInspector = !root.model.showsInspector
                else
                    floats = !floats
            }

            SplitView.fillWidth: true
            SplitView.minimumWidth: chatMinimumWidth
            onDockedChanged: floats = false

            // One bar over the chat and the inspector, its toggle at the trailing end.
            // While nothing is chosen it would be an empty bar: the placeholder has the
            // column to itself.
            HeaderBar {
                id: header

                objectName: "detailHeader"
                anchors.left: parent.left
                anchors.right: parent.right
                visible: workspace.hasConversation
                title: workspace.title
                subtitle: workspace.subtitle

                ChatSearchToggle {
                    id: searchToggle
                }
                IconButton {
                    id: inspectorToggle
                    objectName: "inspectorToggle"
                    visible: workspace.hasConversation
                    symbol: "sidebar.right"
                    symbolSize: 18
                    label: "Scheda"
                    help: workspace.inspectorHelp
                    color: detail.inspectorShown ? Colors.accentText : Colors.secondaryText
                    Accessible.checkable: true
                    Accessible.checked: detail.inspectorShown
                    onClicked: detail.toggleInspector()
                }
            }

            Item {
                id: body

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: header.visible ? header.bottom : parent.top
                anchors.bottom: parent.bottom

                Item {
                    id: chatArea

                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    anchors.right: detail.docked && detail.inspectorShown ? inspector.left : parent.right
                    anchors.rightMargin: detail.docked && detail.inspectorShown ? 1 : 0

                    // Made anew for every conversation: the chat screen's state is one
                    // conversation's.
                    Repeater {
                        id: chatPages

                        model: workspace.hasConversation ? [workspace.conversationID] : []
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
                                anchors.fill: parent
                                model: root.model
                                conversationID: page.modelData
                                takesKeyboard: !sidebar.openingAtRest
                            }
                        }
                    }
                    ContentUnavailable {
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 48)
                        visible: !workspace.hasConversation
                        symbol: "bubble.left.and.bubble.right"
                        title: "Scegli una conversazione"
                        description: "Aziende e gruppi sono a sinistra, in ordine di ultimo messaggio."
                    }
                }

                // Over the chat, a press beside the inspector puts it away.
                Rectangle {
                    anchors.fill: parent
                    visible: detail.floats && detail.inspectorShown
                    color: Theme.dark ? "#40000000" : "#1a000000"

                    MouseArea {
                        anchors.fill: parent
                        onPressed: detail.floats = false
                    }
                }

                DetailsColumn {
                    id: inspector

                    objectName: "inspector"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: detail.docked ? detail.dockedWidth
                                         : Math.min(detail.inspectorPreferredWidth, detail.width - 40)
                    visible: detail.inspectorShown
                    model: root.model
                    // Made only while shown: shown anew, an inspector starts afresh.
                    inspector: detail.inspectorShown ? workspace.inspector : WorkspaceController.NoInspector
                    conversationID: workspace.conversationID
                    clientID: workspace.clientID

                    Rectangle {
                        anchors.right: parent.left
                        width: 1
                        height: parent.height
                        color: Colors.separator
                    }
                    // Lifted over the chat.
                    Rectangle {
                        anchors.right: parent.left
                        anchors.rightMargin: 1
                        width: 10
                        height: parent.height
                        visible: !detail.docked
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0.0; color: "transparent" }
                            GradientStop { position: 1.0; color: Theme.dark ? "#50000000" : "#24000000" }
                        }
                    }
                    // The inspector's leading edge drags to another width.
                    Item {
                        x: -4
                        width: 7
                        height: parent.height
                        visible: detail.docked

                        HoverHandler { cursorShape: Qt.SplitHCursor }
                        DragHandler {
                            property real startWidth

                            target: null
                            xAxis.enabled: true
                            yAxis.enabled: false
                            onActiveChanged: if (active) startWidth = inspector.width
                            onTranslationChanged: {
                                if (!active)
                                    return
                                const wanted = startWidth - translation.x
                                detail.inspectorPreferredWidth = Math.max(detail.inspectorMinimumWidth,
                                                                          Math.min(detail.inspectorMaximumWidth, wanted))
                            }
                        }
                    }
                }
            }

            Shortcut {
                sequence: "Esc"
                enabled: detail.floats && detail.inspectorShown
                onActivated: detail.floats = false
            }

            // The keyboard in the inspector. While it floats, it keeps the keyboard as a
            // dialog does: Tab and Shift+Tab go round inside it, and what lies under the
            // dim is never reached. When it goes away with the keyboard inside, the
            // keyboard goes to "Scheda", where it would open it again.
            property Item lastFocus: null
            property bool keyboardInside: false

            function lastIn(container, first) {
                let last = first
                for (let step = 0; step < 200; ++step) {
                    const next = last.nextItemInFocusChain(true)
                    if (!next || next === first || !KeyboardUse.holds(container, next))
                        break
                    last = next
                }
                return last
            }
            function followKeyboard() {
                const item = root.Window.activeFocusItem
                const previous = lastFocus
                const wasInside = keyboardInside
                lastFocus = item
                keyboardInside = KeyboardUse.holds(inspector, item)
                if (keyboardInside)
                    return
                if (wasInside && !inspector.visible) {
                    if (inspectorToggle.visible)
                        KeyboardUse.giveFocus(inspectorToggle)
                    return
                }
                if (!floats || !inspector.visible || !KeyboardUse.holds(root, item))
                    return
                const forward = previous !== null && item === previous.nextItemInFocusChain(true)
                const backward = previous !== null && item === previous.nextItemInFocusChain(false)
                // Out of it by Tab, or into the chat under the dim by any way.
                if (!(wasInside && (forward || backward)) && !KeyboardUse.holds(chatArea, item))
                    return
                const first = inspector.nextItemInFocusChain(true)
                if (!KeyboardUse.holds(inspector, first))
                    return
                if (backward)
                    lastIn(inspector, first).forceActiveFocus(Qt.BacktabFocusReason)
                else
                    first.forceActiveFocus(Qt.TabFocusReason)
            }

            Connections {
                target: root.Window.window
                function onActiveFocusItemChanged() { detail.followKeyboard() }
            }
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
