import QtQuick
import QtQuick.Controls
import Quillo

// One message: avatar column in groups, author line, the bubble (quote, text with its
// links and search marks, footer with time, edited marker and ticks), reaction chips
// and, for a refused send, the row to retry or discard it. Own messages on the right.
// Only what the message shows is made with the row; the hover buttons, the tooltip,
// the menu, the popover, the dialogs and the session calls are made when first asked
// for, so that opening a conversation stays cheap.
Item {
    id: root

    required property Item list
    required property string key
    // The row's data, as the timeline model's roles name it.
    required property var message

    readonly property AppModel model: list.model
    readonly property string conversationID: list.conversationID
    readonly property bool isActive: list.activeKey.length > 0 && list.activeKey === key
    readonly property bool isFlashing: list.flashedKey.length > 0 && list.flashedKey === key
    readonly property bool isHovering: list.hoveredKey === key
    readonly property bool bubbleHovered: list.bubbleHoveredKey === key

    // Set on the first hover and kept, so the buttons can fade out again.
    property bool stripWanted: false
    onIsHoveringChanged: if (isHovering) stripWanted = true
    property bool showsEmoji: false
    property bool showsInfo: false
    property MessageMenu menu: null
    // Where the keyboard was when the menu opened: the popover it opens gives it back.
    property Item focusBeforeMenu: null
    property Item host: null
    readonly property MessageActions actions: host ? host.actions : null
    // Off while the list hands the row to another message, so its colour does not fade
    // from the last one's.
    property bool fadesFill: true

    // The bubble's own shape, for the focus ring.
    readonly property Item frame: bubble
    // What the focus ring goes around: the bubble, with the chips that hang from its
    // lower edge. Asked by the ring alone, rather than bound in every row.
    function focusArea() {
        if (!reactions.item)
            return Qt.rect(bubble.x, bubble.y, bubble.width, bubble.height)
        const left = Math.min(bubble.x, reactions.x)
        const right = Math.max(bubble.x + bubble.width, reactions.x + reactions.width)
        return Qt.rect(left, bubble.y, right - left, reactions.y + reactions.height - bubble.y)
    }
    readonly property bool isMine: message.isMine
    readonly property bool isFailed: message.delivery === DeliveryState.Failed
    readonly property bool hasStrip: message.seq >= 1 && !message.isDeleted
    readonly property bool hasReactions: message.reactions.length > 0
    readonly property real topPadding: message.showsAuthor ? 10 : 2
    // A refused send's row keeps 5 from what follows, also within a group.
    readonly property real bottomPadding: isFailed ? 5 : message.continues ? 0 : (hasReactions ? 8 : 4)
    readonly property real avatarWidth: message.reservesAvatar ? 28 + 6 : 0
    // The hover buttons' room beside the bubble, 4 apart from it.
    readonly property real stripWidth: 26 * 2 + 2
    // The row's margin on each side, in the list's reading column.
    readonly property real edge: 18 + list.besideReading
    // What the text may take: the row less its margins, the 80 kept free on the far
    // side (where the hover buttons stand, 4 + 54 of it), the avatar column and the
    // bubble's padding.
    readonly property real textMaxWidth: Math.max(60, width - 2 * edge - 80 - 6 - avatarWidth - 24)
    readonly property color fill: isFlashing ? withAlpha(Colors.accent, 0.25)
                                : message.isDeleted ? withAlpha(Colors.surface, 0.55)
                                : isMine ? Colors.myBubble : Colors.surface

    // Where the bubble stands in the row.
    readonly property real columnX: isMine ? width - edge - columnWidth : edge + avatarWidth
    readonly property real columnWidth: Math.max(authorLine.visible ? authorLine.implicitWidth + 24 : 0,
                                                 bubbleRowWidth,
                                                 reactions.item ? reactions.item.width + 16 : 0,
                                                 failedRow.item ? failedRow.item.width + 12 : 0)
    readonly property real bubbleRowWidth: bubble.width + 4 + stripWidth
    readonly property real bubbleY: topPadding + (authorLine.visible ? authorLine.height + 3 : 0)
    readonly property real bubbleBottom: bubbleY + bubble.height

    function reply() {
        list.replyRequested(key)
    }
    function edit() {
        list.editRequested(key)
    }
    function withAlpha(color, alpha) {
        return Qt.rgba(color.r, color.g, color.b, alpha)
    }
    // The session calls, the confirmation and the alert, made on first use.
    function ensureHost() {
        if (!host)
            host = list.actionsHost.createObject(root, { bubble: root })
        return host
    }
    // At the point, in the bubble's coordinates. A message that offers nothing (a
    // deleted one) opens nothing, rather than an empty menu; false then.
    function openMenu(x, y) {
        const entries = list.rules.menuFor(message.seq, message.isDeleted, message.canChange, isMine, isFailed)
        if (entries.length === 0)
            return false
        focusBeforeMenu = Window.activeFocusItem
        menu = list.menuComponent.createObject(bubble, { bubble: root, entries: entries })
        menu.popup(bubble, x, y)
        return true
    }
    // Whether a point of `item` lies on the bubble.
    function isOnBubble(item, x, y) {
        return bubble.contains(item.mapToItem(bubble, x, y))
    }
    // The menu at a point of `item`, when it lies on the bubble.
    function menuAt(item, x, y) {
        const point = item.mapToItem(bubble, x, y)
        if (bubble.contains(point))
            openMenu(point.x, point.y)
    }
    // The list keeps rows that scroll away and reuses them for other messages: what was
    // open for one message closes before the row shows the next.
    function pool() {
        if (list.focusedBubble === root)
            list.focusedBubble = null
        fadesFill = false
        showsEmoji = false
        showsInfo = false
        if (menu)
            menu.close()
        if (textLoader.item && textLoader.item.deselect)
            textLoader.item.deselect()
        if (host) {
            host.destroy()
            host = null
        }
    }
    function reuse() {
        fadesFill = true
    }

    // Opens the menu from the keyboard, at the bubble's leading edge, on its first item.
    function openMenuByKey() {
        if (openMenu(isMine ? bubble.width - 12 : 12, Math.min(bubble.height, 20)))
            menu.highlightFirst()
    }

    objectName: "message-" + key
    // Read as one sentence; what the row shows inside is said by it.
    Accessible.role: Accessible.ListItem
    Accessible.name: message.spoken
    Accessible.focusable: true
    Accessible.focused: activeFocus
    onActiveFocusChanged: if (activeFocus) list.focusedBubble = root
    implicitHeight: Math.max(bubbleBottom,
                             reactions.item ? reactions.y + reactions.height : 0,
                             failedRow.item ? failedRow.y + failedRow.height : 0) + bottomPadding

    Loader {
        // Read before the row has its data, a role is undefined.
        active: root.message.reservesAvatar === true && root.message.hasAvatar && !root.message.continues
        x: root.edge
        y: root.bubbleBottom - 28
        sourceComponent: AvatarView {
            size: 28
            name: root.message.avatarName
            seed: root.message.avatarSeed
            photo: root.message.avatarPhoto
            origin: root.model ? root.model.server : ""
            kind: AvatarKind.Person
        }
    }

    Text {
        id: authorLine
        objectName: "authorLine"
        visible: root.message.showsAuthor === true
        x: root.columnX + 12
        y: root.topPadding
        // Empty while hidden: a hidden text is laid out all the same.
        text: visible ? root.message.authorName : ""
        textFormat: Text.PlainText
        Accessible.ignored: true
        font.pixelSize: Typography.caption
        font.weight: Font.DemiBold
        color: Colors.secondaryText
    }

    BubbleBackground {
        id: bubble
        objectName: "bubble"
        x: root.isMine ? root.width - root.edge - width : root.columnX
        y: root.bubbleY
        width: content.width + 24
        height: content.height + 14
        opacity: root.message.delivery === DeliveryState.Sending ? 0.8 : 1
        isMine: root.isMine
        cutsCorner: !root.message.continues
        radius: 17
        cut: 9
        color: root.fill
        fades: root.fadesFill
        // The active search match keeps its fill, so its marked words stand out, and
        // is outlined in a darker tone of the mark's colour, which the backdrop does not
        // swallow.
        borderColor: root.isActive ? Colors.highlightEdge : root.withAlpha(Colors.text, 0.07)
        borderWidth: root.isActive ? 2 : 0.5

        Item {
            id: content
            x: 12
            y: 7
            width: Math.max(quote.item ? quote.item.width : 0, textBlock.width)
            height: textBlock.y + textBlock.height

            Loader {
                id: quote
                active: root.message.hasQuote
                sourceComponent: QuoteView {
                    objectName: "quote"
                    width: Math.max(implicitWidth, textBlock.width)
                    quoteText: root.message.quoteText
                    deleted: root.message.quoteDeleted
                    author: root.message.quoteAuthor
                    isMine: root.isMine
                    maximumWidth: root.textMaxWidth
                    onClicked: root.list.jump(root.message.quoteSeq)
                }
            }

            // The text with room for the footer on its last line, or a line of its own
            // below when the last line has none left.
            Item {
                id: textBlock
                y: quote.item ? quote.item.height + 5 : 0
                width: textLoader.item ? textLoader.item.blockWidth : 0
                height: textLoader.item ? textLoader.item.blockHeight : 0

                Loader {
                    id: textLoader
                    sourceComponent: root.message.isDeleted ? deletedText
                                   : root.message.richText.length > 0 ? richText : plainText
                }
                MessageFooter {
                    id: footer
                    anchors { right: parent.right; bottom: parent.bottom; bottomMargin: -3 }
                    isMine: root.isMine
                    isEdited: root.message.isEdited
                    showsTicks: root.isMine && !root.message.isDeleted
                    time: root.message.timeLabel
                    delivery: root.message.delivery
                }
            }
        }
    }
    Component {
        id: plainText
        PlainMessageText {
            text: root.message.text
            maximumWidth: root.textMaxWidth
            footerRoom: footer.implicitWidth + footer.gap
            footerHeight: footer.implicitHeight
            selecting: root.isHovering
        }
    }
    Component {
        id: richText
        RichMessageText {
            text: root.message.richText
            links: root.message.links
            maximumWidth: root.textMaxWidth
            footerRoom: footer.implicitWidth + footer.gap
            footerHeight: footer.implicitHeight
        }
    }
    Component {
        id: deletedText
        DeletedText {
            isMine: root.isMine
            footerRoom: footer.implicitWidth + footer.gap
        }
    }

    // The date in full, once the pointer has rested on the bubble: above the author's
    // name where there is one, so that it covers neither; below the bubble where the
    // window has no room above.
    Loader {
        active: root.bubbleHovered && !root.showsEmoji
        sourceComponent: ToolTip {
            parent: bubble
            y: (authorLine.visible ? authorLine.y - bubble.y : 0) - implicitHeight - 4
            visible: true
            delay: 900
            text: root.message.fullDate
        }
    }

    // The strip keeps its room while invisible; its buttons are made on the first
    // hover, so rows nobody points at stay light, and they are hidden (from assistive
    // technology too) whenever they are not shown.
    Loader {
        active: root.hasStrip && (root.stripWanted || root.showsEmoji)
        x: root.isMine ? bubble.x - 4 - width : bubble.x + bubble.width + 4
        y: bubble.y + (bubble.height - 26) / 2
        sourceComponent: HoverStrip {
            bubble: root
            shown: root.isHovering || root.showsEmoji
        }
    }

    Loader {
        id: reactions
        active: root.hasReactions
        // Overlaps the bubble's lower edge.
        x: root.isMine ? root.width - root.edge - 8 - width : root.columnX + 8
        y: root.bubbleBottom + 3 - 8
        sourceComponent: Row {
            objectName: "reactions"
            spacing: 4

            Repeater {
                model: root.message.reactions

                ReactionChip {
                    required property var modelData
                    emoji: modelData.emoji
                    count: modelData.count
                    names: modelData.names
                    isOwn: modelData.isOwn
                    onClicked: root.ensureHost().actions.toggleReaction(emoji)
                }
            }
        }
    }

    Loader {
        id: failedRow
        active: root.isFailed
        x: root.isMine ? root.width - root.edge - 6 - width : root.columnX + 6
        y: (reactions.item ? reactions.y + reactions.height : root.bubbleBottom) + 3
        sourceComponent: FailedSendRow {
            line: root.message.failedLine
            onRetry: root.ensureHost().actions.retry()
            onDiscard: root.ensureHost().actions.discard()
        }
    }

    property Popup info: null
    onShowsInfoChanged: {
        if (showsInfo)
            info = list.infoPopover.createObject(bubble, { bubble: root })
        else if (info)
            info.close()
    }
}
