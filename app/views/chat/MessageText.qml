import QtQuick
import Quillo

// The text of a bubble: rich text made by the timeline model (escaped, links, search
// marks, the footer's invisible placeholder), links opening outside. A plain text item
// draws it; the pointer coming over it swaps in an editor that can select, which stays
// while something is selected. Assistive technology reads the plain text from this
// item; the rich text items stay out of the accessibility tree, so no link child of
// theirs outlives the screen.
Item {
    id: root

    property string richText
    property string plainText
    property real maximumWidth: 300

    // Told by the editor rather than read from it, which would make the editor's
    // existence depend on itself.
    property bool hasSelection: false
    readonly property bool selecting: hover.hovered || hasSelection

    function deselect() {
        if (editor.item)
            editor.item.deselect()
        hasSelection = false
    }

    implicitWidth: Math.min(shown.implicitWidth, maximumWidth)
    implicitHeight: shown.height
    width: implicitWidth
    height: implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: plainText

    HoverHandler {
        id: hover
        cursorShape: editor.item && editor.item.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
    }

    Text {
        id: shown
        objectName: "messageText"
        // Laid out at the widest the bubble allows, not at the bubble's width: that
        // width comes from the text's own, and setting it would lay the rich text out
        // again. Drawn from the left, a short text looks the same either way.
        width: root.maximumWidth
        visible: editor.item === null
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        text: root.richText
        color: Colors.text
        font.pixelSize: Typography.body
        Accessible.ignored: true
        onLinkActivated: (link) => Links.open(link)
    }
    Loader {
        id: editor
        active: root.selecting
        sourceComponent: TextEdit {
            width: root.width
            readOnly: true
            selectByMouse: true
            activeFocusOnPress: false
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            text: root.richText
            color: Colors.text
            selectionColor: Colors.accent
            selectedTextColor: "white"
            font.pixelSize: Typography.body
            Accessible.ignored: true
            onLinkActivated: (link) => Links.open(link)
            onSelectedTextChanged: root.hasSelection = selectedText.length > 0
        }
    }
}
