import QtQuick
import QtQuick.Controls
import Quillo

// One message: avatar column in groups, author line, the bubble (quote, text with its
// links and search marks, footer with time, edited marker and ticks), reaction chips
// and, for a refused send, the row to retry or discard it. Own messages on the right.
Item {
    id: root

    required property AppModel model
    required property string conversationID
    // The row's data, as the timeline model's roles name it.
    required property var message
    property bool isActive: false
    property bool isFlashing: false

    property bool isHovering: hover.hovered
    // Set on the first hover and kept, so the buttons can fade out again.
    property bool stripWanted: false
    onIsHoveringChanged: if (isHovering) stripWanted = true
    property bool showsEmoji: false
    property bool showsInfo: false
    property bool confirmsDelete: false
    property MessageMenu menu: null
    // Off while the list hands the row to another message, so its colour does not fade
    // from the last one's.
    property bool fadesFill: true

    readonly property bool isMine: message.isMine
    readonly property bool isFailed: message.delivery === DeliveryState.Failed
    readonly property bool hasStrip: message.seq >= 1 && !message.isDeleted
    readonly property real topPadding: message.showsAuthor ? 10 : 2
    readonly property real bottomPadding: message.continues ? 0 : (message.reactions.length > 0 ? 8 : 4)
    readonly property real avatarWidth: message.reservesAvatar ? 28 + 6 : 0
    readonly property real stripWidth: 26 * 2 + 2 + 4
    // What the text may take: the row less its margins, the 80 kept free on the far
    // side, the avatar column, the hover buttons and the bubble's padding.
    readonly property real textMaxWidth: Math.max(60, width - 36 - 80 - 6 - avatarWidth - stripWidth - 24)
    readonly property color fill: isFlashing ? withAlpha(Colors.accent, 0.25)
                                : isActive ? withAlpha(Colors.highlight, 0.6)
                                : message.isDeleted ? withAlpha(Colors.surface, 0.55)
                                : isMine ? Colors.myBubble : Colors.surface
    readonly property alias actions: actions

    signal replyRequested()
    signal editRequested()
    signal jumpRequested(double seq)

    function withAlpha(color, alpha) {
        return Qt.rgba(color.r, color.g, color.b, alpha)
    }
    // At the pointer, in the bubble's coordinates. A message that offers nothing (a
    // deleted one) opens nothing, rather than an empty menu.
    function openMenu(x, y) {
        const entries = actions.menuFor(message.seq, message.isDeleted, message.canChange, isMine, isFailed)
        if (entries.length === 0)
            return
        menu = menuComponent.createObject(bubble, { entries: entries })
        menu.popup(bubble, x, y)
    }
    // The list keeps rows that scroll away and reuses them for other messages: what was
    // open for one message closes before the row shows the next.
    function pool() {
        fadesFill = false
        showsEmoji = false
        showsInfo = false
        confirmsDelete = false
        if (menu)
            menu.close()
        if (textLoader.item && textLoader.item.deselect)
            textLoader.item.deselect()
        actions.clearFailure()
    }
    function reuse() {
        fadesFill = true
    }

    objectName: "message-" + message.key
    implicitHeight: column.implicitHeight + topPadding + bottomPadding

    MessageActions {
        id: actions
        model: root.model
        conversationID: root.conversationID
        seq: root.message.seq
        clientID: root.message.clientID
    }

    HoverHandler {
        id: hover
    }

    Loader {
        active: root.message.reservesAvatar && root.message.hasAvatar && !root.message.continues
        x: 18
        y: root.topPadding + bubbleRow.y + bubbleRow.height - 28
        sourceComponent: AvatarView {
            size: 28
            name: root.message.avatarName
            seed: root.message.avatarSeed
            photo: root.message.avatarPhoto
            origin: root.model ? root.model.server : ""
            kind: AvatarKind.Person
        }
    }

    // Placed by hand rather than by a layout: rows are made and dropped constantly while
    // messages arrive, and a layout costs far more to make and to destroy.
    Item {
        id: column
        y: root.topPadding
        x: root.isMine ? root.width - 18 - width : 18 + root.avatarWidth
        width: Math.max(authorLine.visible ? authorLine.implicitWidth + 24 : 0, bubbleRow.width,
                        reactionsRow.visible ? reactionsRow.width + 16 : 0,
                        failedRow.visible ? failedRow.width + 12 : 0)
        implicitHeight: failedRow.visible ? failedRow.y + failedRow.height
                      : reactionsRow.visible ? reactionsRow.y + reactionsRow.height
                      : bubbleRow.y + bubbleRow.height

        Text {
            id: authorLine
            objectName: "authorLine"
            visible: root.message.authorName.length > 0
            x: 12
            text: root.message.authorName
            textFormat: Text.PlainText
            font.pixelSize: Typography.caption
            font.weight: Font.DemiBold
            color: Colors.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Row {
            id: bubbleRow
            x: root.isMine ? column.width - width : 0
            y: authorLine.visible ? authorLine.height + 3 : 0
            spacing: 4
            layoutDirection: root.isMine ? Qt.RightToLeft : Qt.LeftToRight

            Item {
                id: bubble
                objectName: "bubble"
                width: content.width + 24
                height: content.height + 14
                opacity: root.message.delivery === DeliveryState.Sending ? 0.8 : 1

                BubbleBackground {
                    anchors.fill: parent
                    isMine: root.isMine
                    cutsCorner: !root.message.continues
                    radius: 17
                    cut: 9
                    color: root.fill
                    borderColor: root.withAlpha(Colors.text, 0.07)
                    borderWidth: 0.5
                    Behavior on color {
                        enabled: root.fadesFill
                        ColorAnimation { duration: 400; easing.type: Easing.OutCubic }
                    }
                }

                Column {
                    id: content
                    x: 12
                    y: 7
                    spacing: 5

                    Loader {
                        active: root.message.hasQuote
                        visible: active
                        sourceComponent: QuoteView {
                            objectName: "quote"
                            width: Math.max(implicitWidth, textBlock.width)
                            quoteText: root.message.quoteText
                            deleted: root.message.quoteDeleted
                            author: root.message.quoteAuthor
                            isMine: root.isMine
                            maximumWidth: root.textMaxWidth
                            onClicked: root.jumpRequested(root.message.quoteSeq)
                        }
                    }

                    Item {
                        id: textBlock
                        width: textLoader.implicitWidth
                        height: textLoader.implicitHeight

                        Loader {
                            id: textLoader
                            sourceComponent: root.message.isDeleted ? deletedText : messageText
                        }
                        Component {
                            id: messageText
                            MessageText {
                                richText: root.message.richText
                                plainText: root.message.text
                                maximumWidth: root.textMaxWidth
                            }
                        }
                        Component {
                            id: deletedText
                            DeletedText {
                                isMine: root.isMine
                                reservedWidth: footer.implicitWidth + 6
                            }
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

                HoverHandler {
                    id: bubbleHover
                }
                ToolTip.visible: bubbleHover.hovered && !root.showsEmoji
                ToolTip.text: root.message.fullDate
                ToolTip.delay: 900

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: (point) => root.openMenu(point.position.x, point.position.y)
                }

                // Made only while open: a new opening loads the receipts anew.
                Loader {
                    active: root.showsInfo
                    sourceComponent: Popup {
                        visible: true
                        width: 300
                        x: root.isMine ? -width - 8 : bubble.width + 8
                        y: Math.min(0, bubble.height - height)
                        padding: 0
                        onClosed: root.showsInfo = false
                        background: Rectangle {
                            radius: 10
                            color: Colors.controlBackground
                            border.width: 1
                            border.color: Colors.separator
                        }
                        contentItem: MessageInfo {
                            objectName: "messageInfo"
                            model: root.model
                            conversationID: root.conversationID
                            seq: root.message.seq
                            text: root.message.text
                        }
                    }
                }
            }

            // The strip keeps its room while invisible; its buttons are made on the
            // first hover, so rows nobody points at stay light.
            Item {
                id: strip
                visible: root.hasStrip
                anchors.verticalCenter: bubble.verticalCenter
                width: 26 * 2 + 2
                height: 26
                opacity: root.isHovering || root.showsEmoji ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }

                Loader {
                    active: root.stripWanted
                    sourceComponent: Row {
                        spacing: 2

                        HoverButton {
                            id: reactButton
                            symbol: "face.smiling"
                            label: "Reagisci"
                            onClicked: root.showsEmoji = true

                            Loader {
                                active: root.showsEmoji
                                sourceComponent: EmojiPicker {
                                    visible: true
                                    x: (reactButton.width - width) / 2
                                    y: reactButton.height + 6
                                    emojis: actions.quickReactions
                                    myReaction: root.message.myReaction
                                    onClosed: root.showsEmoji = false
                                    onChosen: (emoji) => {
                                        root.showsEmoji = false
                                        actions.toggleReaction(emoji)
                                    }
                                }
                            }
                        }
                        HoverButton {
                            symbol: "arrowshape.turn.up.left.fill"
                            label: "Rispondi"
                            onClicked: root.replyRequested()
                        }
                    }
                }
            }
        }

        Row {
            id: reactionsRow
            visible: root.message.reactions.length > 0
            // Overlaps the bubble's lower edge.
            x: root.isMine ? column.width - width - 8 : 8
            y: bubbleRow.y + bubbleRow.height + 3 - 8
            spacing: 4

            Repeater {
                model: root.message.reactions

                ReactionChip {
                    required property var modelData
                    emoji: modelData.emoji
                    count: modelData.count
                    names: modelData.names
                    isOwn: modelData.isOwn
                    onClicked: actions.toggleReaction(emoji)
                }
            }
        }

        Loader {
            id: failedRow
            active: root.isFailed
            visible: active
            x: root.isMine ? column.width - width - 6 : 6
            y: (reactionsRow.visible ? reactionsRow.y + reactionsRow.height : bubbleRow.y + bubbleRow.height) + 3
            sourceComponent: FailedSendRow {
                reason: root.message.failure
                onRetry: actions.retry()
                onDiscard: actions.discard()
            }
        }
    }

    Component {
        id: menuComponent
        MessageMenu {
            emojis: actions.quickReactions
            myReaction: root.message.myReaction
            onClosed: destroy()
            onReact: (emoji) => actions.toggleReaction(emoji)
            onReply: root.replyRequested()
            onCopy: actions.copy(root.message.text)
            onEdit: root.editRequested()
            onInfo: root.showsInfo = true
            onDeleteForEveryone: root.confirmsDelete = true
            onRetry: actions.retry()
            onDiscard: actions.discard()
        }
    }

    Loader {
        active: root.confirmsDelete
        sourceComponent: DeleteConfirmation {
            visible: true
            onAccepted: actions.deleteForEveryone()
            onClosed: root.confirmsDelete = false
        }
    }
    Loader {
        active: actions.failure.length > 0
        sourceComponent: ErrorAlert {
            visible: true
            text: actions.failure
            onClosed: actions.clearFailure()
        }
    }
}
