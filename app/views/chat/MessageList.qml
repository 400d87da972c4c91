import QtQuick
import QtQuick.Controls
import Quillo

// The scrolling timeline of one conversation, growing from the bottom: the top row
// (older history or the start), the rows, the typing row and the bottom marker. Whether
// the reader is at the bottom comes from the geometry, never from which rows exist.
Item {
    id: list

    required property AppModel model
    required property string conversationID
    required property TimelineModel timeline
    // The key of the active search match; empty: none.
    property string activeKey
    // Room the composer takes over the list's lower edge.
    property real bottomInset: 0
    // The message just jumped to, flashing for a moment.
    property string flashedKey

    // "At the bottom" tolerates a few pixels, so a row settling its height after a
    // follow does not count as the reader having scrolled away.
    readonly property real bottomTolerance: 24
    readonly property real contentPadding: 12
    readonly property real bottomY: view.originY + view.contentHeight + view.bottomMargin - view.height
    readonly property real topY: view.originY - view.topMargin
    readonly property real distanceToBottom: bottomY - view.contentY
    readonly property bool atBottom: distanceToBottom <= bottomTolerance
    readonly property bool topInView: view.contentY - topY < 40
    readonly property bool wantsOlder: topInView && timeline.hasMoreHistory && !timeline.isLoadingOlder
    readonly property alias view: view

    signal replyRequested(string key)
    signal editRequested(string key)

    // Brings the bottom marker into view, above the composer.
    function scrollToBottom(animated) {
        scrollTo(-1, ListView.Beginning, animated)
    }
    // Brings row `index` to the bottom edge (ListView.Beginning: the list grows from
    // the bottom), the centre or the top edge (ListView.End), inside the margins;
    // -1: the bottom marker.
    function scrollTo(index, mode, animated) {
        const from = view.contentY
        scroller.stop()
        if (index < 0) {
            view.contentY = bottomY
        } else {
            view.positionViewAtIndex(index, mode)
            // The view places rows against its edges, not its margins.
            if (mode === ListView.End)
                view.contentY -= view.topMargin
            else if (mode === ListView.Beginning)
                view.contentY += view.bottomMargin
            view.contentY = Math.max(topY, Math.min(bottomY, view.contentY))
        }
        const to = view.contentY
        if (animated && Math.abs(to - from) > 1) {
            view.contentY = from
            scroller.to = to
            scroller.restart()
        }
    }
    function jump(seq) {
        // A cached message outside the rows widens them; one not cached asks the server.
        if (timeline.indexOfSeq(seq) < 0 && !timeline.revealSeq(seq)) {
            timeline.loadOlder()
            return
        }
        const index = timeline.indexOfSeq(seq)
        if (index < 0)
            return
        const key = timeline.data(timeline.index(index, 0), TimelineModel.KeyRole)
        scrollTo(index, ListView.Center, true)
        flashedKey = key
        flash.restart()
    }

    onAtBottomChanged: {
        if (!atBottom)
            return
        timeline.markSeen()
        timeline.keepRecent()
    }
    // The composer growing or shrinking keeps a reader at the bottom there.
    property real shownInset: 0
    onBottomInsetChanged: {
        // From the raw geometry: the bindings on the inset may not have run yet.
        const oldBottomY = view.originY + view.contentHeight + contentPadding + shownInset - view.height
        shownInset = bottomInset
        if (oldBottomY - view.contentY <= bottomTolerance)
            Qt.callLater(function() { view.contentY = list.bottomY })
    }
    // Asked outside the binding: the request changes what the binding reads.
    onWantsOlderChanged: if (wantsOlder) Qt.callLater(timeline.loadOlder)
    onActiveKeyChanged: {
        if (activeKey.length > 0 && timeline.indexOfKey(activeKey) < 0)
            timeline.reveal(activeKey)
        const index = timeline.indexOfKey(activeKey)
        if (index >= 0)
            scrollTo(index, ListView.Center, true)
    }

    Timer {
        id: flash
        interval: 1400
        onTriggered: list.flashedKey = ""
    }

    NumberAnimation {
        id: scroller
        target: view
        property: "contentY"
        duration: 220
        easing.type: Easing.OutCubic
    }

    // Follows the conversation: a new last row is scrolled to while the reader is at
    // the bottom, and always when it is one's own.
    Connections {
        id: follower
        target: list.timeline
        // What the last row was when the list last looked; not a binding.
        property string shownLastKey
        property bool typing: false

        function onContentChanged() {
            const lastKey = list.timeline.lastKey
            if (lastKey !== shownLastKey) {
                const follows = lastKey.length > 0 && (list.atBottom || list.timeline.lastIsMine)
                shownLastKey = lastKey
                if (follows) {
                    Qt.callLater(list.scrollToBottom, true)
                    list.timeline.markSeen()
                    list.timeline.keepRecent()
                }
            }
            const nowTyping = list.timeline.typingNames.length > 0
            if (nowTyping && !typing && list.atBottom)
                Qt.callLater(list.scrollToBottom, true)
            typing = nowTyping
        }
    }

    ListView {
        id: view
        objectName: "messageList"
        anchors.fill: parent
        model: list.timeline
        verticalLayoutDirection: ListView.BottomToTop
        topMargin: list.contentPadding
        bottomMargin: list.contentPadding + list.bottomInset
        spacing: 0
        boundsBehavior: Flickable.StopAtBounds
        // Rows scrolled away are kept and reused: messages arriving fast then cost no
        // new rows, and no garbage to collect.
        reuseItems: true
        ScrollBar.vertical: ScrollBar {
            topPadding: 4
            bottomPadding: list.bottomInset + 4
        }

        delegate: TimelineRow {
            width: view.width
            appModel: list.model
            conversationID: list.conversationID
            activeKey: list.activeKey
            flashedKey: list.flashedKey
            onReplyRequested: (key) => list.replyRequested(key)
            onEditRequested: (key) => list.editRequested(key)
            onJumpRequested: (seq) => list.jump(seq)
        }

        // Bottom to top: the header lies at the bottom, the footer at the top.
        header: Column {
            width: view.width

            TypingRow {
                visible: text.length > 0
                x: 18 + (list.timeline.isGroup ? 34 : 0)
                text: list.timeline.typingText
            }
            Item {
                objectName: "fondo"
                width: parent.width
                height: 1
            }
        }
        footer: Item {
            width: view.width
            height: list.timeline.hasMoreHistory || list.timeline.count > 0 ? 40 : 0

            BusyIndicator {
                anchors.centerIn: parent
                width: 20
                height: 20
                visible: list.timeline.hasMoreHistory && list.timeline.isLoadingOlder
                running: visible
            }
            LinkButton {
                anchors.centerIn: parent
                visible: list.timeline.hasMoreHistory && !list.timeline.isLoadingOlder
                text: "Carica i messaggi precedenti"
                pixelSize: Typography.callout
                onClicked: list.timeline.loadOlder()
            }
            Label {
                anchors.centerIn: parent
                visible: !list.timeline.hasMoreHistory && list.timeline.count > 0
                text: "Inizio della conversazione"
                textFormat: Text.PlainText
                font.pixelSize: Typography.caption
                color: Colors.tertiaryText
            }
        }
    }

    ContentUnavailable {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -list.bottomInset / 2
        visible: list.timeline.count === 0 && !list.timeline.hasMoreHistory
        symbol: "bubble.left.and.bubble.right"
        title: "Ancora nessun messaggio"
        description: list.timeline.emptyDescription
    }

    ToBottomButton {
        objectName: "toBottom"
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: 16; bottomMargin: 12 + list.bottomInset }
        count: list.timeline.newCount
        visible: scale > 0.01
        scale: list.atBottom ? 0.00001 : 1
        opacity: list.atBottom ? 0 : 1
        Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 150 } }
        onClicked: list.scrollToBottom(true)
    }

    Component.onCompleted: {
        follower.shownLastKey = timeline.lastKey
        follower.typing = timeline.typingNames.length > 0
        if (atBottom)
            timeline.markSeen()
        // Opens at the unread divider, once the rows exist.
        Qt.callLater(function() {
            const index = list.timeline.indexOfKey("non-letti")
            if (index >= 0)
                list.scrollTo(index, ListView.End, false)
        })
    }
}
