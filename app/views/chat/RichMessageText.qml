import QtQuick
import Quillo

// A message's text with links, emoji or search marks: rich text made by the timeline
// model (escaped, links, larger emoji, marks), in a read-only editor that draws it,
// selects it and opens its links outside. The editor's document knows its lines: the
// widest, and where the last one ends, so the bubble hugs the text and the footer
// takes the end of the last line. Assistive technology reads the message from the row;
// the editor stays out of the accessibility tree, so no link child of its outlives the
// screen. Its links are there as the message's own, each named by its text and opened
// by its action.
TextEdit {
    id: root

    property real maximumWidth: 300
    // The footer's width with the space before it, and its height.
    property real footerRoom: 0
    property real footerHeight: 0
    // The message's links, as the timeline model gives them.
    property var links: []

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

    // Over the first line of each link, where a screen reader's review finds it.
    Repeater {
        model: root.links

        Item {
            required property var modelData
            // Read again whenever the text is laid out anew; not before the text the
            // link belongs to is there (the links may arrive first).
            readonly property bool laidOut: root.contentHeight > 0 && modelData.end <= root.length
            readonly property rect first: laidOut ? root.positionToRectangle(modelData.start) : Qt.rect(0, 0, 0, 0)
            readonly property rect last: laidOut ? root.positionToRectangle(modelData.end) : Qt.rect(0, 0, 0, 0)

            x: first.x
            y: first.y
            width: (last.y === first.y ? last.x : root.contentWidth) - first.x
            height: first.height
            Accessible.role: Accessible.Link
            Accessible.name: modelData.text
            Accessible.description: modelData.url.toString()
            Accessible.onPressAction: Links.open(modelData.url)
        }
    }
}
