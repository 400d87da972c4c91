import QtQuick
import Quillo

// The buttons beside a bubble the pointer is over: react, with the quick-reaction
// picker, and reply. Made on the row's first hover; while not shown they are hidden,
// from assistive technology too.
Row {
    id: root

    required property Item bubble
    property bool shown: false

    spacing: 2
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }

    HoverButton {
        id: reactButton
        objectName: "reactButton"
        symbol: "face.smiling"
        label: "Reagisci"
        popupOpen: root.bubble.showsEmoji
        onClicked: root.bubble.showsEmoji = true

        Loader {
            active: root.bubble.showsEmoji
            sourceComponent: EmojiPicker {
                parent: reactButton
                messageList: root.bubble.list
                visible: true
                emojis: root.bubble.list.rules.quickReactions
                myReaction: root.bubble.message.myReaction
                onClosed: root.bubble.showsEmoji = false
                onChosen: (emoji) => {
                    root.bubble.showsEmoji = false
                    root.bubble.ensureHost().actions.toggleReaction(emoji)
                }
            }
        }
    }
    HoverButton {
        objectName: "replyButton"
        symbol: "arrowshape.turn.up.left.fill"
        label: "Rispondi"
        onClicked: root.bubble.reply()
    }
}
