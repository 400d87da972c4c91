import QtQuick
import Quillo

// A message's text with links, emoji or search marks: rich text made by the timeline
// model (escaped, links, larger emoji, marks), in a read-only editor that draws it,
// selects it and opens its links outside. The editor's document knows its lines: the
// widest, and where the last one ends, so the bubble hugs the text and the footer
// takes the end of the last line. Assistive technology reads the message from the row; the editor stays out of
// the accessibility tree, so no link child of its outlives the screen.
TextEdit {
    id: root

    property real maximumWidth: 300
    // The footer's width with the space before it, and its height.
    property real footerRoom: 0
    property real footerHeight: 0

    // Where the last line ends, read again whenever the layout changes.
    readonly property real lastLineWidth: contentHeight > 0 ? positionToRectangle(length).x : 0
    readonly property bool footerFits: lastLineWidth + footerRoom <= maximumWidth
    readonly property real blockWidth: Math.ceil(Math.max(contentWidth, footerFits ? lastLineWidth + footerRoom
                                                                                    : footerRoom))
    readonly property real blockHeight: height + (footerFits ? 0 : footerHeight)

    objectName: "messageText"
    width: maximumWidth
    readOnly: true
    selectByMouse: true
    activeFocusOnPress: false
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    color: Colors.text
    selectionColor: Colors.accent
    selectedTextColor: "white"
    font.pixelSize: Typography.body
    Accessible.ignored: true
    onLinkActivated: (link) => Links.open(link)

    HoverHandler {
        cursorShape: root.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
}
