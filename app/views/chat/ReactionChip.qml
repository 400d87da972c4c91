import QtQuick
import QtQuick.Controls
import Quillo

// One reaction under a bubble: the emoji, the number of people from two on, and who
// they are in the tooltip. Clicking asks for the same emoji (one's own: takes it away).
AbstractButton {
    id: chip

    property string emoji
    property int count: 0
    property string names
    property bool isOwn: false

    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 4
    hoverEnabled: true

    background: Rectangle {
        radius: height / 2
        color: chip.isOwn ? Colors.accentSoft : Colors.surface
        border.width: 1
        border.color: chip.isOwn ? Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 0.45)
                                 : Qt.rgba(Colors.text.r, Colors.text.g, Colors.text.b, 0.1)
    }
    contentItem: Item {
        // The line the emoji had when the general font drew it and the emoji font only
        // stood in for what it lacks: the taller ascent and descent of the two.
        FontMetrics {
            id: textMetrics
            font.pixelSize: 13
        }
        FontMetrics {
            id: emojiMetrics
            font.family: Typography.emojiFamily
            font.pixelSize: 13
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 3

            Text {
                anchors.verticalCenter: parent.verticalCenter
                height: Math.max(textMetrics.ascent, emojiMetrics.ascent)
                        + Math.max(textMetrics.descent, emojiMetrics.descent)
                verticalAlignment: Text.AlignVCenter
                text: chip.emoji
                textFormat: Text.PlainText
                font.family: Typography.emojiFamily
                font.pixelSize: 13
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.count >= 2
                text: String(chip.count)
                textFormat: Text.PlainText
                font.pixelSize: Typography.caption2
                font.weight: Font.DemiBold
                color: chip.isOwn ? Colors.accentText : Colors.secondaryText
            }
        }
    }

    FocusRing { controlRadius: chip.height / 2 }
    ToolTip.visible: hovered
    ToolTip.text: names
    ToolTip.delay: 600
    Accessible.role: Accessible.Button
    Accessible.name: emoji + ": " + names
    Accessible.onPressAction: clicked()
}
