import QtQuick
import Quillo

// The text of a bubble: rich text made by the timeline model (escaped, links, search
// marks, the footer's invisible placeholder), selectable, links opening outside.
// Assistive technology reads the plain text from this item; the rich text item itself
// stays out of the accessibility tree, so no link child of it outlives the screen.
Item {
    id: root

    property string richText
    property string plainText
    property real maximumWidth: 300

    width: Math.min(text.implicitWidth, maximumWidth)
    height: text.height
    implicitWidth: width
    implicitHeight: height

    Accessible.role: Accessible.StaticText
    Accessible.name: plainText

    TextEdit {
        id: text
        objectName: "messageText"
        width: root.width
        readOnly: true
        selectByMouse: true
        persistentSelection: false
        activeFocusOnPress: false
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        text: root.richText
        color: Colors.text
        selectionColor: Colors.accent
        selectedTextColor: "white"
        font.pixelSize: Typography.body
        Accessible.ignored: true
        onLinkActivated: (link) => Qt.openUrlExternally(link)

        HoverHandler {
            cursorShape: text.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
        }
    }
}
