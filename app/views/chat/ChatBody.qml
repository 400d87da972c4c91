import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// One conversation's screen: the connection banner, the search bar while searching,
// the message list with the composer along its bottom, over the chat backdrop. It owns
// what its children share: the timeline, the search and the composer.
Item {
    id: body
    objectName: "chatBody"

    required property AppModel model
    required property string conversationID
    // The widest the messages and the composer get, in a column in the middle.
    property real readingWidth: Number.POSITIVE_INFINITY
    // Whether the screen takes the keyboard as it is made.
    property bool takesKeyboard: true

    readonly property alias timeline: timeline
    readonly property alias search: search
    readonly property alias composer: composer
    readonly property alias list: list
    readonly property alias composerView: composerView

    TimelineModel {
        id: timeline
        model: body.model
        conversationID: body.conversationID
        highlight: search.trimmedQuery
        linkColor: Colors.link
        highlightColor: Colors.highlight
        textPixelSize: Typography.body
        // Whenever the conversation grows while on screen, it is read.
        onLastSeqChanged: body.model.markVisibleConversationRead()
    }
    SearchController {
        id: search
        model: body.model
        conversationID: body.conversationID
    }
    ComposerController {
        id: composer
        model: body.model
        conversationID: body.conversationID
        onSent: timeline.clearUnreadMarker()
    }

    // Heard by themselves: what the others write here, and the match the search moves
    // to, with the counter the bar shows.
    Announcement {
        id: news
    }
    ArrivalAnnouncer {
        timeline: timeline
        onAnnounced: (sentence) => news.say(sentence)
    }
    Connections {
        target: search
        function onStepped() {
            news.say(search.count > 0 ? search.position + " di " + search.count + ". " + timeline.spokenOf(search.activeKey)
                                      : "Nessun risultato")
        }
    }

    ChatBackdrop {
        anchors.fill: parent
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ConnectionBanner {
            Layout.fillWidth: true
            session: body.model ? body.model.session : null
            onFocusReleased: composerView.field.forceActiveFocus()
        }
        Loader {
            id: searchBar
            Layout.fillWidth: true
            active: search.searching
            visible: active
            // Closed while typing in it: the keyboard goes back to the composer.
            onActiveChanged: {
                if (!active && Window.activeFocusItem === searchBar)
                    composerView.field.forceActiveFocus()
            }
            sourceComponent: SearchBar {
                controller: search
            }
        }
        MessageList {
            id: list
            objectName: "chatList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: body.model
            conversationID: body.conversationID
            timeline: timeline
            activeKey: search.activeKey
            readingWidth: body.readingWidth
            bottomInset: composerView.height
            onReplyRequested: (key) => composer.reply(key)
            onEditRequested: (key) => composer.edit(key)
            onLeftMessages: composerView.field.forceActiveFocus(Qt.TabFocusReason)

            Composer {
                id: composerView
                objectName: "composer"
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                controller: composer
                readingWidth: body.readingWidth
                takesKeyboard: body.takesKeyboard
                // Shift+Tab goes up into the messages.
                onBacktabbed: if (!list.focusMessages()) composerView.field.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            }
        }
    }

    Shortcut {
        sequence: "Ctrl+F"
        context: Qt.WindowShortcut
        onActivated: search.toggle()
    }

    Component.onCompleted: body.model.markVisibleConversationRead()
}
