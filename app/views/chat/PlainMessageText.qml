import QtQuick
import Quillo

// A message's text without links, emoji or search marks, the usual case: a plain text
// item, which lays it out without a text document. It measures its own lines, so the
// bubble hugs the widest one and the footer takes the end of the last. The pointer
// coming over the row swaps in an editor that can select, which stays while something
// is selected.
Text {
    id: root

    property real maximumWidth: 300
    // The footer's width with the space before it, and its height.
    property real footerRoom: 0
    property real footerHeight: 0
    property bool selecting: false

    // Told by the editor rather than read from it, which would make the editor's
    // existence depend on itself.
    property bool hasSelection: false
    // The end of the last line, as the one layout found it.
    property real lastLineWidth: 0

    // The room the text block takes: the footer stays on the last line when it fits
    // there, else it gets a line of its own.
    readonly property bool footerFits: lastLineWidth + footerRoom <= maximumWidth
    readonly property real blockWidth: Math.ceil(Math.max(contentWidth, footerFits ? lastLineWidth + footerRoom
                                                                                    : footerRoom))
    readonly property real blockHeight: height + (footerFits ? 0 : footerHeight)

    function deselect() {
        if (editor.item)
            editor.item.deselect()
        hasSelection = false
    }

    objectName: "messageText"
    // Laid out at the widest the bubble allows, not at the bubble's width: that width
    // comes from the text's own lines. Drawn from the left, it looks the same either way.
    width: maximumWidth
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    color: editor.item ? "transparent" : Colors.text
    font.pixelSize: Typography.body
    onLineLaidOut: (line) => {
        if (line.isLast)
            lastLineWidth = line.implicitWidth
    }

    Loader {
        id: editor
        active: root.selecting || root.hasSelection
        sourceComponent: TextEdit {
            width: root.width
            readOnly: true
            selectByMouse: true
            activeFocusOnPress: false
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            text: root.text
            color: Colors.text
            selectionColor: Colors.accent
            selectedTextColor: "white"
            font: root.font
            Accessible.ignored: true
            onSelectedTextChanged: root.hasSelection = selectedText.length > 0

            HoverHandler {
                cursorShape: Qt.IBeamCursor
            }
        }
    }
}
