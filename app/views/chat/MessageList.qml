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
    // The widest the rows get, in a column in the middle.
    property real readingWidth: Number.POSITIVE_INFINITY
    // The room beside that column, on either side.
    readonly property real besideReading: Math.max(0, (width - readingWidth) / 2)
    // The message just jumped to, flashing for a moment.
    property string flashedKey
    // The message row and the bubble the pointer is over; empty: none.
    property string hoveredKey
    property string bubbleHoveredKey

    // "At the bottom" tolerates a few pixels, so a row settling its height after a
    // follow does not count as the reader having scrolled away.
    readonly property real bottomTolerance: 24
    readonly property real contentPadding: 12
    readonly property real bottomY: view.originY + view.contentHeight + view.bottomMargin - view.height
    readonly property real topY: view.originY - view.topMargin
    readonly property real distanceToBottom: bottomY - view.contentY
    // Whether the reader is at the bottom, as the last scroll left it. Only a scroll
    // decides it; rows, the typing row or the composer growing below leave it as it was
    // and keep a reader at the bottom there.
    property bool atBottom: true
    readonly property bool topInView: view.contentY - topY < 40
    // Not before the list has first been placed: until then the top may pass through
    // the view.
    readonly property bool wantsOlder: placed && topInView && timeline.hasMoreHistory
                                       && !timeline.isLoadingOlder
    readonly property alias view: view

    // The list has taken its first place: at the bottom or the unread divider.
    property bool placed: false
    // The room above and below the view kept in made rows (Qt's own default), once the
    // first frame is out.
    readonly property int keptBeyondView: 320
    property bool buffered: false
    // Scrolled since the list last settled; our own placing does not count.
    property bool scrolled: false
    property bool placing: false
    // The reader's own hand on the list: dragging or flicking it, or its scroll bar.
    readonly property bool readerScrolls: view.moving || scrollBar.pressed
    // The view changed size, or the room below its rows did, while the reader was at
    // the bottom: until the list settles, the view moving its rows as it lays them out
    // again is no scroll of the reader's.
    property bool resizing: false

    // What every row shares, made once for the list: the rules of the menu and the
    // quick reactions, and what a row makes only when it is asked for.
    readonly property MessageActions rules: MessageActions {}
    readonly property Component actionsHost: Component {
        MessageActionsHost {}
    }
    readonly property Component menuComponent: Component {
        MessageMenu {
            required property Item bubble

            emojis: list.rules.quickReactions
            myReaction: bubble.message.myReaction
            links: bubble.message.links
            onClosed: destroy()
            onReact: (emoji) => bubble.ensureHost().actions.toggleReaction(emoji)
            onReply: bubble.reply()
            onCopy: list.rules.copy(bubble.message.text)
            onOpenLink: (url) => Links.open(url)
            onCopyLink: (text) => list.rules.copy(text)
            onEdit: bubble.edit()
            onInfo: bubble.showsInfo = true
            onDeleteForEveryone: bubble.ensureHost().confirmsDelete = true
            onRetry: bubble.ensureHost().actions.retry()
            onDiscard: bubble.ensureHost().actions.discard()
        }
    }
    // Made for one opening: a new opening loads the receipts anew.
    readonly property Component infoPopover: Component {
        MessagePopover {
            id: popover

            required property Item bubble

            title: "Info messaggio"
            messageList: list
            visible: true
            // Takes the keyboard, so Escape closes it; the focus then goes back to
            // where it was before the menu that opened it.
            focus: true
            width: 300
            padding: 0
            // Along the bubble's outer edge.
            wantedX: bubble.isMine ? parent.width - width : 0
            onClosed: {
                const back = bubble.focusBeforeMenu
                bubble.showsInfo = false
                if (back && back.visible)
                    KeyboardUse.giveFocus(back)
                destroy()
            }
            contentItem: MessageInfo {
                objectName: "messageInfo"
                model: list.model
                conversationID: list.conversationID
                seq: popover.bubble.message.seq
                text: popover.bubble.message.text
            }
        }
    }

    // The message that holds the keyboard focus.
    property Item focusedBubble: null

    signal replyRequested(string key)
    signal editRequested(string key)
    // Escape or Tab on a message: the focus goes back to the composer.
    signal leftMessages()

    // The row holding `item`, or none.
    function rowOf(item) {
        for (let at = item; at; at = at.parent) {
            if (at.messageList === list)
                return at
        }
        return null
    }
    function isMessage(index) {
        return timeline.data(timeline.index(index, 0), TimelineModel.KindRole) === TimelineModel.Message
    }
    // The next message row from `index` on, older (`step` 1) or newer (-1); -1: none.
    function nextMessage(index, step) {
        for (let i = index + step; i >= 0 && i < timeline.count; i += step) {
            if (isMessage(i))
                return i
        }
        return -1
    }
    // Puts the keyboard in the newest message, whichever was left last; false when
    // there is no message.
    function focusMessages() {
        const index = nextMessage(-1, 1)
        if (index < 0)
            return false
        focusIndex(index)
        return true
    }
    // Scrolls the row whole into view, above the composer, and gives its message the
    // focus.
    function focusIndex(index) {
        // The view takes the model's changes once per frame: caught up first, so that the
        // index names the row it shows.
        view.forceLayout()
        let row = view.itemAtIndex(index)
        const top = row ? row.mapToItem(view, 0, 0).y : 0
        if (!row)
            scrollToCentre(index, false)
        else if (top + row.height > view.height - view.bottomMargin)
            scrollTo(index, ListView.Beginning, false)
        else if (top < view.topMargin)
            scrollTo(index, ListView.End, false)
        row = view.itemAtIndex(index)
        if (row && row.bubble)
            row.bubble.forceActiveFocus(Qt.TabFocusReason)
    }
    // The keys of a focused message: Up and Down go from message to message, the Menu
    // key and Shift+F10 open its menu, Return jumps to the message it answers, Escape
    // and Tab go back to the composer, Shift+Tab to what comes before the list.
    function messageKey(event) {
        const row = rowOf(list.Window.activeFocusItem)
        if (!row || !row.bubble)
            return false
        const index = timeline.indexOfKey(row.key)
        const shift = (event.modifiers & Qt.ShiftModifier) !== 0
        switch (event.key) {
        case Qt.Key_Up:
        case Qt.Key_Down: {
            const next = nextMessage(index, event.key === Qt.Key_Up ? 1 : -1)
            if (next >= 0)
                focusIndex(next)
            else if (event.key === Qt.Key_Up && timeline.hasMoreHistory)
                timeline.loadOlder() // the next Up goes on into them
            return true
        }
        case Qt.Key_Menu:
            row.bubble.openMenuByKey()
            return true
        case Qt.Key_F10:
            if (!shift)
                return false
            row.bubble.openMenuByKey()
            return true
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (!row.model.hasQuote)
                return false
            jump(row.model.quoteSeq, true)
            return true
        case Qt.Key_Escape:
            leftMessages()
            return true
        case Qt.Key_Tab:
            if (shift) {
                view.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            } else {
                leftMessages()
            }
            return true
        case Qt.Key_Backtab:
            view.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            return true
        default:
            return false
        }
    }

    // The row under a point of `item`, or none.
    function rowAt(item, x, y) {
        const point = item.mapToItem(view.contentItem, x, y)
        return view.itemAt(point.x, point.y)
    }

    function place(y) {
        placing = true
        view.contentY = y
        placing = false
    }
    // Brings the bottom marker into view, above the composer; an animated scroll ends
    // there even when the content below grows meanwhile.
    function scrollToBottom(animated) {
        scroller.stop()
        atBottom = true
        scrolled = false
        if (animated) {
            scroller.begin(true, bottomY)
        } else {
            place(bottomY)
        }
    }
    // Where the list stands with the message of row `index` in the middle of where
    // messages are seen, between the list's top and the composer's, as far as its ends
    // allow; `otherwise` while the row is not made.
    function centredY(index, otherwise) {
        const row = index >= 0 ? view.itemAtIndex(index) : null
        if (!row)
            return otherwise
        const shown = row.bubble ? row.bubble.frame : row
        const middle = shown.mapToItem(view.contentItem, 0, shown.height / 2).y
        return Math.max(topY, Math.min(bottomY, middle - (view.height - bottomInset) / 2))
    }
    // Brings the message of row `index` to the middle of where messages are seen. An
    // animated scroll starts at most half a view away, so that the rows around the
    // message stay made and placed as the view laid them out for it; going back further,
    // the view would lay them out anew elsewhere and the scroll end beside them.
    function scrollToCentre(index, animated) {
        const from = view.contentY
        scroller.stop()
        // Made and laid out where the view would centre it, then centred above the
        // composer.
        view.positionViewAtIndex(index, ListView.Center)
        view.forceLayout()
        const to = centredY(index, view.contentY)
        // Decided now, as going to the bottom does: a message or someone typing meanwhile
        // must not pull the list back down on the way.
        atBottom = bottomY - to <= bottomTolerance
        if (animated && Math.abs(to - from) > 1) {
            const reach = view.height / 2
            place(Math.max(to - reach, Math.min(to + reach, from)))
            scroller.follow(timeline.data(timeline.index(index, 0), TimelineModel.KeyRole), to)
        } else {
            view.contentY = to
        }
    }
    // Brings row `index` to the bottom edge (ListView.Beginning: the list grows from
    // the bottom) or the top edge (ListView.End), inside the margins.
    function scrollTo(index, mode, animated) {
        const from = view.contentY
        scroller.stop()
        view.positionViewAtIndex(index, mode)
        // The view places rows against its edges, not its margins.
        if (mode === ListView.End)
            view.contentY -= view.topMargin
        else if (mode === ListView.Beginning)
            view.contentY += view.bottomMargin
        view.contentY = Math.max(topY, Math.min(bottomY, view.contentY))
        const to = view.contentY
        if (animated && Math.abs(to - from) > 1) {
            place(from)
            scroller.begin(false, to)
        }
    }
    // The view's size or the room below its rows changed, not the reader's place: a
    // reader at the bottom stays there, whatever the view does with its position as it
    // lays its rows out again.
    function keepPlace() {
        if (atBottom && !readerScrolls) {
            resizing = true
            scrolled = false
        }
        settler.start()
    }
    // Once the latest changes are laid out: a scroll decides whether the reader is at
    // the bottom; otherwise a reader at the bottom is kept there.
    function settle() {
        if (scroller.running)
            return
        resizing = false
        if (scrolled) {
            scrolled = false
            atBottom = distanceToBottom <= bottomTolerance
        } else if (atBottom && Math.abs(distanceToBottom) > 0.5) {
            place(bottomY)
        }
    }
    // With `takesFocus`, the quoted message gets the keyboard focus.
    function jump(seq, takesFocus) {
        // A cached message outside the rows widens them; one not cached asks the server
        // at once, and the next tap finds it if the page held it.
        if (timeline.indexOfSeq(seq) < 0 && !timeline.revealSeq(seq)) {
            timeline.fetchHistory()
            return
        }
        const index = timeline.indexOfSeq(seq)
        if (index < 0)
            return
        const key = timeline.data(timeline.index(index, 0), TimelineModel.KeyRole)
        scrollToCentre(index, !takesFocus)
        flashedKey = key
        flash.restart()
        if (takesFocus)
            focusIndex(index)
    }

    // The view gives the focus to its current row whenever rows come in before it: the
    // current row is the focused message's, so that a message arriving leaves the focus
    // where it is.
    onFocusedBubbleChanged: {
        if (!focusedBubble)
            return
        const row = rowOf(focusedBubble)
        if (row)
            view.currentIndex = row.index
    }
    Keys.onPressed: (event) => event.accepted = messageKey(event)

    onAtBottomChanged: {
        if (!atBottom)
            return
        timeline.markSeen()
        timeline.keepRecent()
    }
    // Asked outside the binding: the request changes what the binding reads.
    onWantsOlderChanged: if (wantsOlder) Qt.callLater(timeline.loadOlder)
    onActiveKeyChanged: {
        if (activeKey.length > 0 && timeline.indexOfKey(activeKey) < 0)
            timeline.reveal(activeKey)
        const index = timeline.indexOfKey(activeKey)
        if (index >= 0)
            scrollToCentre(index, true)
    }

    // Settles once the changes of this turn are laid out; dies with the list.
    Timer {
        id: settler
        interval: 0
        onTriggered: list.settle()
    }
    Timer {
        id: flash
        interval: 1400
        onTriggered: list.flashedKey = ""
    }

    // Eases the list from where it was to its target; the bottom, or the place of the
    // row it centres, is read afresh at every step, so rows laid out meanwhile neither
    // cut the scroll short nor leave it off its row.
    NumberAnimation {
        id: scroller

        property bool toBottom: false
        // The row brought to the middle; empty: none.
        property string centredKey
        property real startY: 0
        property real endY: 0
        property real progress: 0

        function begin(bottom, y) {
            toBottom = bottom
            centredKey = ""
            startY = view.contentY
            endY = y
            restart()
        }
        function follow(key, y) {
            begin(false, y)
            centredKey = key
        }
        // While the view has not made the row, where it last put it.
        function end() {
            if (toBottom)
                return list.bottomY
            if (centredKey.length > 0)
                endY = list.centredY(list.timeline.indexOfKey(centredKey), endY)
            return endY
        }

        target: scroller
        property: "progress"
        from: 0
        to: 1
        duration: 220
        easing.type: Easing.OutCubic
        onProgressChanged: list.place(startY + (end() - startY) * progress)
        // Cut short by the reader, it leaves the reader where the scroll had got to.
        onStopped: {
            if (!toBottom || progress < 1)
                list.scrolled = true
            list.settle()
        }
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
            if (!list.placed)
                return
            // Decided from where the reader was before this change: the rows and the
            // typing row it brings are laid out later.
            const lastKey = list.timeline.lastKey
            if (lastKey !== shownLastKey) {
                const follows = lastKey.length > 0 && (list.atBottom || list.timeline.lastIsMine)
                shownLastKey = lastKey
                if (follows) {
                    list.scrollToBottom(true)
                    list.timeline.markSeen()
                    list.timeline.keepRecent()
                }
            }
            const nowTyping = list.timeline.typingNames.length > 0
            if (nowTyping && !typing && list.atBottom)
                list.scrollToBottom(true)
            typing = nowTyping
        }
    }

    ListView {
        id: view
        objectName: "messageList"
        anchors.fill: parent
        // Rows kept beyond the edges, and those scrolling out, never show over the
        // header, the search bar or the banner above the list.
        clip: true
        model: list.timeline
        verticalLayoutDirection: ListView.BottomToTop
        topMargin: list.contentPadding
        bottomMargin: list.contentPadding + list.bottomInset
        spacing: 0
        boundsBehavior: Flickable.StopAtBounds
        // The list's own keys move between messages, not the view's current row.
        keyNavigationEnabled: false
        // Rows scrolled away are kept and reused: messages arriving fast then cost no
        // new rows, and no garbage to collect.
        reuseItems: true
        // The first frame makes only the rows in view; those kept beyond it follow.
        cacheBuffer: list.buffered ? list.keptBeyondView : 0
        onContentYChanged: {
            if (list.placing)
                return
            if (list.resizing && !list.readerScrolls) {
                settler.start()
                return
            }
            // Moved by someone else: that move wins over ours.
            scroller.stop()
            list.scrolled = true
            settler.start()
        }
        onContentHeightChanged: settler.start()
        onOriginYChanged: settler.start()
        onWidthChanged: list.keepPlace()
        onHeightChanged: list.keepPlace()
        onBottomMarginChanged: list.keepPlace()
        onMovementStarted: scroller.stop()
        ScrollBar.vertical: ScrollBar {
            id: scrollBar
            onPressedChanged: if (pressed) scroller.stop()
            topPadding: 4
            bottomPadding: list.bottomInset + 4
        }

        delegate: TimelineRow {
            width: view.width
            messageList: list
        }
        // Made from the bottom up and reused as the list scrolls, the rows would reach
        // a screen reader out of the order in which they stand.
        ReadingOrder {
            container: view.contentItem
        }

        // One pointer watcher and one right-click for all rows, rather than one each.
        // The view puts them on its content: their points are in its coordinates.
        HoverHandler {
            id: pointer
            onPointChanged: {
                const at = point.position
                const row = hovered ? list.rowAt(pointer.parent, at.x, at.y) : null
                list.hoveredKey = row ? row.key : ""
                list.bubbleHoveredKey = row && row.bubble && row.bubble.isOnBubble(pointer.parent, at.x, at.y)
                        ? row.key : ""
            }
            onHoveredChanged: if (!hovered) list.hoveredKey = list.bubbleHoveredKey = ""
        }
        TapHandler {
            id: rightClick
            acceptedButtons: Qt.RightButton
            onTapped: (eventPoint) => {
                const at = eventPoint.position
                const row = list.rowAt(rightClick.parent, at.x, at.y)
                if (row && row.bubble)
                    row.bubble.menuAt(rightClick.parent, at.x, at.y)
            }
        }

        // Bottom to top: the header lies at the bottom, the footer at the top.
        header: Column {
            width: view.width

            // Made only while someone is typing; an unloaded loader keeps the height of
            // what it held, so it leaves the column with it.
            Loader {
                active: list.timeline.typingText.length > 0
                visible: active
                x: 18 + list.besideReading + (list.timeline.isGroup ? 34 : 0)
                sourceComponent: TypingRow {
                    objectName: "typingRow"
                    text: list.timeline.typingText
                }
            }
            Item {
                objectName: "fondo"
                width: parent.width
                height: 1
            }
        }
        // Only the one line that shows is made.
        footer: Item {
            width: view.width
            height: list.timeline.hasMoreHistory || list.timeline.count > 0 ? 40 : 0

            Loader {
                anchors.centerIn: parent
                active: list.timeline.hasMoreHistory && list.timeline.isLoadingOlder
                sourceComponent: BusyIndicator {
                    width: 20
                    height: 20
                    running: true
                    Accessible.name: "Caricamento dei messaggi precedenti"
                }
            }
            Loader {
                anchors.centerIn: parent
                active: list.timeline.hasMoreHistory && !list.timeline.isLoadingOlder
                sourceComponent: LinkButton {
                    text: "Carica i messaggi precedenti"
                    pixelSize: Typography.callout
                    onClicked: list.timeline.loadOlder()
                }
            }
            Loader {
                anchors.centerIn: parent
                active: !list.timeline.hasMoreHistory && list.timeline.count > 0
                sourceComponent: Label {
                    text: "Inizio della conversazione"
                    textFormat: Text.PlainText
                    font.pixelSize: Typography.caption
                    // A note about the list, not a message: set apart by its slant too,
                    // where the light tertiary grey cannot be lighter than the secondary.
                    font.italic: true
                    color: Colors.tertiaryText
                }
            }
        }
    }

    Loader {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -list.bottomInset / 2
        active: list.timeline.count === 0 && !list.timeline.hasMoreHistory
        sourceComponent: ContentUnavailable {
            symbol: "bubble.left.and.bubble.right"
            title: "Ancora nessun messaggio"
            description: list.timeline.emptyDescription
        }
    }

    // One ring for the whole list, on the message the keyboard is in: the bubble's own
    // shape, 2 outside it and around the chips that hang from it, its cut corner cut as
    // well.
    BubbleBackground {
        readonly property Item message: list.focusedBubble
        readonly property BubbleBackground frame: message ? message.frame : null
        readonly property rect area: message ? message.focusArea() : Qt.rect(0, 0, 0, 0)
        // Gap and line, as every other ring.
        readonly property real offset: 4

        objectName: "focusRing"
        parent: message ? message : list
        // Over the chips, whose edge its inside follows.
        z: 1
        x: area.x - offset
        y: area.y - offset
        width: area.width + 2 * offset
        height: area.height + 2 * offset
        visible: frame !== null && message.activeFocus
        isMine: frame ? frame.isMine : false
        cutsCorner: frame ? frame.cutsCorner : false
        radius: (frame ? frame.radius : 0) + offset
        // The cut's edge runs along the bubble's, `offset` further out.
        cut: (frame ? frame.cut : 0) + offset * (2 - Math.SQRT2)
        color: "transparent"
        borderColor: Colors.accentText
        borderWidth: 2
        Accessible.ignored: true
    }

    ToBottomButton {
        objectName: "toBottom"
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: 16 + list.besideReading; bottomMargin: 12 + list.bottomInset }
        count: list.timeline.newCount
        visible: scale > 0.01
        scale: list.atBottom ? 0.00001 : 1
        opacity: list.atBottom ? 0 : 1
        Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 150 } }
        onClicked: {
            // It hides at the bottom: the keyboard goes on to the composer.
            if (activeFocus)
                list.leftMessages()
            list.scrollToBottom(true)
        }
    }

    // Opens at the unread divider, once the rows exist.
    function placeFirst() {
        follower.shownLastKey = timeline.lastKey
        follower.typing = timeline.typingNames.length > 0
        // Laid out now, so that the top is not taken to be in view before the rows
        // have their heights.
        view.forceLayout()
        settle()
        const index = timeline.indexOfKey("non-letti")
        if (index >= 0)
            scrollTo(index, ListView.End, false)
        placed = true
    }

    // After the frame that first shows the placed list; told while that frame is still
    // being made, so a timer, which also dies with the list.
    Connections {
        target: list.Window.window
        enabled: list.placed && !list.buffered
        function onAfterAnimating() { bufferer.start() }
    }
    Timer {
        id: bufferer
        interval: 0
        onTriggered: list.buffered = true
    }

    // Once the rows exist; a timer rather than a deferred call, so that nothing runs
    // for a list that went away meanwhile.
    Timer {
        interval: 0
        running: true
        onTriggered: list.placeFirst()
    }
    Component.onCompleted: if (atBottom) timeline.markSeen()
}
