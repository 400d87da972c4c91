import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The conversations: the connection and, for staff, the two ways to start something
// new; the search; the list with its empty state; the filter along the bottom.
Rectangle {
    id: root

    required property AppModel model

    signal newGroup()
    signal invite()

    color: Colors.sidebar

    ConversationListModel {
        id: conversations
        model: root.model
        search: searchField.text
    }

    function step(by) {
        const next = conversations.rowOf(root.model.selectedConversationID) + by
        if (next >= 0 && next < conversations.count)
            root.model.selectedConversationID = conversations.keyAt(next)
        list.positionViewAtIndex(next, ListView.Contain)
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
                IconButton {
                    visible: root.model.isStaff
                    symbol: "person.3"
                    symbolSize: 18
                    label: "Nuovo gruppo"
                    help: "Crea un gruppo con colleghi e clienti (Ctrl+Maiusc+N)"
                    onClicked: root.newGroup()
                }
                IconButton {
                    visible: root.model.isStaff
                    symbol: "person.badge.plus"
                    symbolSize: 18
                    label: "Invita cliente"
                    help: "Crea un codice di invito per un cliente (Ctrl+N)"
                    onClicked: root.invite()
                }
            }
        }
        SearchField {
            id: searchField
            objectName: "sidebarSearch"
            Layout.fillWidth: true
            Layout.margins: 10
            placeholderText: "Cerca persone, gruppi e messaggi"
            Keys.onDownPressed: root.step(1)
            Keys.onUpPressed: root.step(-1)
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
            activeFocusOnTab: true
            keyNavigationEnabled: false
            Keys.onDownPressed: root.step(1)
            Keys.onUpPressed: root.step(-1)
            Accessible.role: Accessible.List
            Accessible.name: "Conversazioni"
            ScrollBar.vertical: ScrollBar {}

            delegate: ConversationRow {
                width: ListView.view.width - 12
                selected: conversationID === root.model.selectedConversationID
                origin: root.model.server
                onClicked: {
                    root.model.selectedConversationID = conversationID
                    list.forceActiveFocus()
                }
            }

            SidebarEmptyState {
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
