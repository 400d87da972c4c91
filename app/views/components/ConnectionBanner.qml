import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// One line on the session's connection: what is wrong, the countdown to the next
// attempt and a retry. Nothing at all while online. The bar style sits on the banner
// colour above the chat; the inline style is the bare line in the secondary colour.
// Its line is made only while there is something to say, so a chat opened online
// carries none of it.
Item {
    id: root

    enum Style { Bar, Inline }

    property ChatSession session
    property int style: ConnectionBanner.Bar

    readonly property bool isBar: style === ConnectionBanner.Bar

    readonly property bool hasNews: connection.kind !== ConnectionStatusModel.Online

    // The action hides once the session tries again: when it held the keyboard,
    // whoever shows the banner takes the keyboard on to the screen's next control. The
    // keyboard comes back to the action when it shows again, unless the user has moved
    // on from that control, or typed in it, meanwhile.
    signal focusReleased()

    visible: hasNews
    implicitWidth: line.item ? line.item.implicitWidth + (isBar ? 28 : 0) : 0
    implicitHeight: line.item ? line.item.implicitHeight + (isBar ? 14 : 0) : 0

    ConnectionStatusModel {
        id: connection
        session: root.session
    }

    Loader {
        id: line
        anchors.fill: parent
        active: root.hasNews
        sourceComponent: Item {
            id: lineItem

            // Where the keyboard went as the action hid, and that control's text then.
            property Item keyboardWentTo: null
            property var textThen

            implicitWidth: row.implicitWidth
            implicitHeight: row.implicitHeight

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

                // The spinner and the symbol are one size, so the text stays where it
                // is as one replaces the other.
                BusyIndicator {
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    visible: connection.kind === ConnectionStatusModel.Connecting
                    running: visible
                }
                Symbol {
                    objectName: "bannerSymbol"
                    visible: connection.kind !== ConnectionStatusModel.Connecting
                    name: "wifi.exclamationmark"
                    size: 16
                    color: root.isBar ? Colors.text : Colors.secondaryText
                }
                Label {
                    objectName: "bannerText"
                    Layout.fillWidth: root.isBar
                    text: connection.text
                    textFormat: Text.PlainText
                    font.pixelSize: Typography.callout
                    color: root.isBar ? Colors.text : Colors.secondaryText
                    elide: Text.ElideRight
                }
                LinkButton {
                    id: actionLink
                    objectName: "bannerAction"
                    visible: connection.actionTitle.length > 0
                    text: connection.actionTitle
                    pixelSize: Typography.callout
                    color: root.isBar ? Colors.bannerLink : Colors.link
                    onClicked: connection.retry()
                    // Hidden, it would keep the keyboard where nobody sees it.
                    onVisibleChanged: {
                        if (!visible) {
                            if (!activeFocus)
                                return
                            root.focusReleased()
                            lineItem.keyboardWentTo = Window.activeFocusItem
                            lineItem.textThen = lineItem.keyboardWentTo ? lineItem.keyboardWentTo.text : undefined
                            return
                        }
                        const back = lineItem.keyboardWentTo
                        lineItem.keyboardWentTo = null
                        if (back && Window.activeFocusItem === back && back.text === lineItem.textThen)
                            KeyboardUse.giveFocus(actionLink)
                    }
                }
            }
        }
    }
}
