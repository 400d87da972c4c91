import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A dot and a word for the session's connection, with a help text; one element for
// assistive technology.
Item {
    id: root

    property ChatSession session

    implicitWidth: row.implicitWidth + 8
    implicitHeight: row.implicitHeight

    ConnectionStatusModel {
        id: status
        session: root.session
    }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 5

        Rectangle {
            width: 8
            height: 8
            radius: 4
            color: status.kind === ConnectionStatusModel.Online ? Colors.online
                 : status.kind === ConnectionStatusModel.Offline ? Colors.gray : Colors.orange
        }
        Label {
            text: status.indicatorLabel
            textFormat: Text.PlainText
            font.pixelSize: Typography.callout
            color: Colors.secondaryText
        }
    }

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: status.indicatorHelp
    ToolTip.delay: 600
    Accessible.role: Accessible.StaticText
    Accessible.name: status.indicatorLabel
    Accessible.description: status.indicatorHelp
}
