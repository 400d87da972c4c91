import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The conversations: the connection and, for staff, the two ways to start something
// new; the search; the list with its empty state; the filter along the bottom.
Rectangle {
    id: root

    required property AppModel model

    // The conversation the arrows rest on before it opens; empty: none.
    property string pendingID: ""
    // True while the row the arrows rest on opens from the list: its chat leaves the
    // keyboard where it is, so a screen reader does not hear it go there and back.
    property bool openingAtRest: false
    // Where the keyboard is in the list: the row the arrows rest on, else the chosen one.
    readonly property string cursorID: pendingID !== "" ? pendingID : root.model.selectedConversationID

    signal newGroup()
    signal invite()
    // Return on the list: the user wants to write in the conversation chosen.
    signal openChosen()

    color: Colors.sidebar

    ConversationListModel {
        id: conversations
        model: root.model
        search: searchField.text
    }

    function focusSearch() {
        searchField.forceActiveFocus(Qt.ShortcutFocusReason)
        searchField.selectAll()
    }

    // Up and Down move over the rows; the conversation opens, and so counts as read,
    // only once the arrows rest on its row (or on Return), so that a look down the list
    // leaves what it passes unread.
    function step(by) {
        const row = conversations.rowOf(root.cursorID)
        if (row < 0 && conversations.count > 0) {
            arrive(by < 0 ? conversations.count - 1 : 0)
        } else if (row + by < 0) {
            // Passed over on the way out of the list.
            forgetPending()
            root.focusSearch()
        } else if (row + by < conversations.count) {
            arrive(row + by)
        }
    }
    function arrive(row) {
        const key = conversations.keyAt(row)
        root.pendingID = key === root.model.selectedConversationID ? "" : key
        if (root.pendingID !== "")
            opening.restart()
        else
            opening.stop()
        list.currentIndex = row
        list.positionViewAtIndex(row, ListView.Contain)
        list.forceActiveFocus(Qt.OtherFocusReason)
        list.byMouse = false
    }
    // Opens the row the arrows are on, the focus kept in the list; at rest, the chat
    // made for it leaves the keyboard there too, where Return goes on into it.
    function openPending(atRest) {
        opening.stop()
        if (root.pendingID === "")
            return
        const keepsFocus = list.activeFocus
        const key = root.pendingID
        root.pendingID = ""
        root.openingAtRest = keepsFocus && atRest
        root.model.selectedConversationID = key
        root.openingAtRest = false
        if (keepsFocus)
            list.forceActiveFocus(Qt.OtherFocusReason)
    }
    function forgetPending() {
        opening.stop()
        root.pendingID = ""
    }
    // From the search: into the list, on the chosen conversation when it is listed. An
    // empty list leaves the keys in the field, which says what the list says.
    function enterList() {
        if (conversations.count === 0)
            return
        const row = conversations.rowOf(root.cursorID)
        if (row < 0) {
            arrive(0)
        } else {
            list.currentIndex = row
            list.forceActiveFocus(Qt.TabFocusReason)
        }
        list.byMouse = false
    }

    // As mail programs do: long enough to pass over a row, short enough not to be felt.
    Timer {
        id: opening
        interval: 400
        onTriggered: root.openPending(true)
    }
    // Chosen otherwise (a click, a notification, a new group): the rest is forgotten.
    Connections {
        target: root.model
        function onSelectedConversationIDChanged() {
            root.forgetPending()
        }
    }
    // The row where the keys rest leaves the list (read under "Da leggere", as it opens):
    // the keys stay in the list on the row that followed, unopened, and go on from
    // there. Looked at once the opening is over, the keyboard back in the list.
    Connections {
        target: conversations
        // Where the row the keys rested on was; -1: it stays.
        property int left: -1

        function onRowsAboutToBeRemoved(parent, first, last) {
            const row = conversations.rowOf(root.cursorID)
            if (row >= first && row <= last) {
                left = first
                Qt.callLater(keepPlace)
            }
        }
        function keepPlace() {
            const row = Math.min(left, conversations.count - 1)
            left = -1
            if (row < 0 || !list.activeFocus || list.byMouse || conversations.rowOf(root.cursorID) >= 0)
                return
            opening.stop()
            root.pendingID = conversations.keyAt(row)
            list.currentIndex = row
            list.positionViewAtIndex(row, ListView.Contain)
        }
    }

    Shortcut {
        id: searchShortcut
        sequence: "Ctrl+K"
        context: Qt.WindowShortcut
        onActivated: root.focusSearch()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            Layout.fillWidth: true
            implicitHeight: 52
            background: Rectangle {
                color: Colors.sidebar
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: 1
                    color: Colors.separator
                }
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 8
                spacing: 2

                ConnectionIndicator {
                    session: root.model.session
                }
                Item { Layout.fillWidth: true }
                // In the order of the primary menu.
                IconButton {
                    visible: root.model.isStaff
                    symbol: "person.badge.plus"
                    symbolSize: 18
                    label: "Invita cliente"
                    help: "Crea un codice di invito per un cliente (Ctrl+N)"
                    onClicked: root.invite()
                }
                IconButton {
                    visible: root.model.isStaff
                    symbol: "person.3"
                    symbolSize: 18
                    label: "Nuovo gruppo"
                    help: "Crea un gruppo con colleghi e clienti (Ctrl+Shift+N)"
                    onClicked: root.newGroup()
                }
                PrimaryMenuButton {
                    model: root.model
                    search: searchShortcut
                }
            }
        }
        SearchField {
            id: searchField
            objectName: "sidebarSearch"
            // Typing finds a conversation, Down goes on into the list.
            focus: true
            Layout.fillWidth: true
            Layout.margins: 10
            placeholderText: "Cerca persone, gruppi e messaggi"
            // With no result, the keys stay here: the field says so while it stands.
            Accessible.description: conversations.emptyState === ConversationListModel.NoSearchResults
                                    ? emptyState.title : "Ctrl+K"
            Keys.onDownPressed: root.enterList()
        }
        ListView {
            id: list
            objectName: "conversationList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: conversations
            spacing: 2
            leftMargin: 6
            rightMargin: 6
            bottomMargin: 6
            boundsBehavior: Flickable.StopAtBounds
            // Focus that came from a click shows no ring; keys bring it back.
            property bool byMouse: false

            activeFocusOnTab: true
            keyNavigationEnabled: false
            Keys.onDownPressed: root.step(1)
            Keys.onUpPressed: root.step(-1)
            Keys.onReturnPressed: {
                root.openPending(false)
                root.openChosen()
            }
            Keys.onEnterPressed: {
                root.openPending(false)
                root.openChosen()
            }
            Accessible.role: Accessible.List
            Accessible.name: "Conversazioni"
            ScrollBar.vertical: ScrollBar {}

            // A message moves its conversation up the list: the rows are read as listed.
            ReadingOrder {
                container: list.contentItem
            }

            delegate: ConversationRow {
                width: ListView.view.width - 12
                selected: conversationID === root.cursorID
                showsFocus: selected && list.activeFocus && !list.byMouse
                origin: root.model.server
                onClicked: {
                    // Chosen last: opening reads the conversation, and under "Da leggere"
                    // the row goes with its unread messages.
                    const chosen = conversationID
                    root.forgetPending()
                    list.currentIndex = conversations.rowOf(chosen)
                    list.forceActiveFocus(Qt.MouseFocusReason)
                    list.byMouse = true
                    root.model.selectedConversationID = chosen
                }
            }

            SidebarEmptyState {
                id: emptyState
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 32)
                state: conversations.emptyState
                search: conversations.search
                isStaff: root.model.isStaff
                onNewGroup: root.newGroup()
                onInvite: root.invite()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Colors.separator
        }
        SegmentedControl {
            Layout.fillWidth: true
            Layout.margins: 10
            labels: conversations.filterLabels
            current: conversations.filter
            onChosen: index => conversations.filter = index
            Accessible.name: "Mostra"
        }
    }
}
