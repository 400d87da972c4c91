import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The form's three purposes as one segmented control, named "Modalità" for assistive
// technology. The arrow keys move between the segments.
FocusScope {
    id: picker

    required property LoginController login
    readonly property var modes: [LoginController.SignIn, LoginController.Request, LoginController.Invite]

    implicitHeight: 30
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Modalità"

    // The natural width of the widest segment.
    readonly property real widestSegment: {
        let widest = 0
        for (let index = 0; index < segments.count; ++index) {
            const segment = segments.itemAt(index)
            if (segment)
                widest = Math.max(widest, segment.implicitWidth)
        }
        return widest
    }

    Keys.onLeftPressed: login.mode = Math.max(0, login.mode - 1)
    Keys.onRightPressed: login.mode = Math.min(modes.length - 1, login.mode + 1)

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: Colors.controlBackground
        border.width: picker.activeFocus ? 2 : 1
        border.color: picker.activeFocus ? Colors.accent : Colors.separator
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 3
        spacing: 3

        Repeater {
            id: segments
            model: picker.modes

            // Tab buttons, so that assistive technology hears page tabs.
            TabButton {
                id: segment

                required property int modelData
                readonly property bool selected: picker.login.mode === modelData

                // Equal segments where the widest label leaves room for it; where it
                // does not, the others give up some of theirs, never the room around
                // their own label.
                Layout.fillWidth: true
                Layout.preferredWidth: picker.widestSegment
                Layout.minimumWidth: implicitWidth
                Layout.fillHeight: true
                focusPolicy: Qt.NoFocus
                checked: selected
                hoverEnabled: true
                leftPadding: 8
                rightPadding: 8
                text: picker.login.rawValue(modelData)
                onClicked: picker.login.mode = modelData

                background: Rectangle {
                    radius: 5
                    color: segment.selected ? Colors.accent : Colors.text
                    opacity: segment.selected ? 1 : (segment.pressed ? 0.12 : (segment.hovered ? 0.06 : 0))
                }
                contentItem: Text {
                    text: segment.text
                    textFormat: Text.PlainText
                    font.pixelSize: Typography.body
                    color: segment.selected ? "white" : Colors.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }

                Accessible.name: text
                // The picker holds the keyboard; its arrows choose the segment.
                Accessible.focusable: false
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: clicked()
            }
        }
    }
}
