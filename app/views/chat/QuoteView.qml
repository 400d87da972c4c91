import QtQuick
import QtQuick.Controls
import Quillo

// The answered message above a reply's text: an accent bar, the author and two lines
// of the text; a click brings the quoted message into view.
AbstractButton {
    id: root

    property string quoteText
    property bool deleted: false
    property string author
    property bool isMine: false
    property real maximumWidth: 300

    readonly property string shownText: deleted ? "Messaggio eliminato" : quoteText

    implicitWidth: Math.min(maximumWidth, Math.max(140, column.implicitWidth + 3))
    implicitHeight: column.implicitHeight
    hoverEnabled: true

    background: Rectangle {
        radius: 8
        color: root.isMine ? Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 0.09)
                           : Qt.rgba(Colors.text.r, Colors.text.g, Colors.text.b, 0.05)

        Item {
            width: 3
            height: parent.height
            clip: true

            Rectangle {
                width: 16
                height: parent.height
                radius: 8
                color: Colors.accent
            }
        }
    }
    contentItem: Column {
        id: column
        x: 3
        leftPadding: 8
        rightPadding: 8
        topPadding: 5
        bottomPadding: 5
        spacing: 1

        Label {
            text: root.author
            textFormat: Text.PlainText
            font.pixelSize: Typography.caption
            font.weight: Font.DemiBold
            color: Colors.accentText
        }
        Label {
            width: Math.min(implicitWidth, root.maximumWidth - 3 - 16)
            text: root.shownText
            textFormat: Text.PlainText
            font.pixelSize: Typography.callout
            font.italic: root.deleted
            color: Colors.secondaryText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    FocusRing { controlRadius: 8 }
    ToolTip.visible: hovered
    ToolTip.text: "Vai al messaggio"
    ToolTip.delay: 600
    Accessible.role: Accessible.Button
    Accessible.name: "Risposta a " + author + ": " + (deleted ? "messaggio eliminato" : quoteText)
    Accessible.onPressAction: clicked()
}
