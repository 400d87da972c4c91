import QtQuick
import QtQuick.Controls
import Quillo

// The quick reactions, over the messages by the button that opens them; one's own is on
// a soft accent circle, and choosing it takes it away.
MessagePopover {
    id: picker

    property var emojis: []
    property string myReaction

    // What had the focus before the picker took it.
    property Item returnFocusTo: null

    signal chosen(string emoji)

    title: "Reazioni"
    // Takes the keyboard, so Escape closes it; the focus then goes back where it was.
    focus: true
    padding: 6
    // The arrow's tip by the button's edge.
    gap: 6
    // Centred on the button.
    wantedX: parent ? (parent.width - width) / 2 : 0
    onAboutToShow: returnFocusTo = parent && parent.Window.window ? parent.Window.window.activeFocusItem : null
    onClosed: giveFocusBack()

    // Also before a choice, which may drop the picker before it has closed.
    function giveFocusBack() {
        if (returnFocusTo && returnFocusTo.visible)
            KeyboardUse.giveFocus(returnFocusTo)
        returnFocusTo = null
    }
    contentItem: Row {
        objectName: "reactionPicker"
        spacing: 2

        Repeater {
            model: picker.emojis

            AbstractButton {
                id: button

                required property string modelData
                readonly property bool isMine: modelData === picker.myReaction

                width: 36
                height: 36
                hoverEnabled: true
                background: Rectangle {
                    radius: width / 2
                    color: button.isMine ? Colors.accentSoft
                         : button.hovered ? Qt.rgba(Colors.text.r, Colors.text.g, Colors.text.b, 0.06) : "transparent"
                }
                contentItem: Text {
                    text: button.modelData
                    textFormat: Text.PlainText
                    font.family: Typography.emojiFamily
                    font.pixelSize: Typography.quickReaction
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                FocusRing { controlRadius: button.width / 2 }
                onClicked: {
                    picker.giveFocusBack()
                    picker.chosen(modelData)
                }
                ToolTip.visible: hovered
                ToolTip.text: isMine ? "Togli la reazione" : "Reagisci con " + modelData
                ToolTip.delay: 600
                Accessible.role: Accessible.Button
                Accessible.name: isMine ? "Togli la reazione" : "Reagisci con " + modelData
                Accessible.onPressAction: clicked()
            }
        }
    }
}
