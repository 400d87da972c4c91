import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// One line on the session's connection: what is wrong, the countdown to the next
// attempt and a retry. Nothing at all while online. The bar style sits on the banner
// colour above the chat; the inline style is the bare line in the secondary colour.
Item {
    id: root

    enum Style { Bar, Inline }

    property ChatSession session
    property int style: ConnectionBanner.Bar

    readonly property bool isBar: style === ConnectionBanner.Bar

    visible: status.kind !== ConnectionStatusModel.Online
    implicitWidth: row.implicitWidth + (isBar ? 28 : 0)
    implicitHeight: visible ? row.implicitHeight + (isBar ? 14 : 0) : 0

    ConnectionStatusModel {
        id: status
        session: root.session
    }

    Rectangle {
        anchors.fill: parent
        visible: root.isBar
        color: Colors.banner
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Colors.separator
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: root.isBar ? 14 : 0
        anchors.rightMargin: root.isBar ? 14 : 0
        spacing: 8

        BusyIndicator {
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            visible: status.kind === ConnectionStatusModel.Connecting
            running: visible
        }
        Symbol {
            visible: status.kind !== ConnectionStatusModel.Connecting
            name: "wifi.exclamationmark"
            size: 14
            color: root.isBar ? Colors.text : Colors.secondaryText
        }
        Label {
            objectName: "bannerText"
            Layout.fillWidth: root.isBar
            text: status.text
            textFormat: Text.PlainText
            font.pixelSize: Typography.callout
            color: root.isBar ? Colors.text : Colors.secondaryText
            elide: Text.ElideRight
        }
        LinkButton {
            objectName: "bannerAction"
            visible: status.actionTitle.length > 0
            text: status.actionTitle
            pixelSize: Typography.callout
            color: root.isBar ? Colors.bannerLink : Colors.link
            onClicked: status.retry()
        }
    }
}
