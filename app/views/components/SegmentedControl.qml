import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A row of segments of which exactly one is chosen; `labels` names them in order and
// `current` is the chosen one's index.
Rectangle {
    id: control

    property var labels: []
    property int current: 0
    signal chosen(int index)

    implicitHeight: 28
    implicitWidth: row.implicitWidth + 4
    radius: 8
    color: Colors.controlBackground
    border.width: 1
    border.color: Colors.separator
    Accessible.role: Accessible.PageTabList

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 2
        spacing: 2

        Repeater {
            model: control.labels

            AbstractButton {
                id: segment

                required property int index
                required property string modelData

                // Segments share the width evenly.
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                implicitWidth: label.implicitWidth + 20
                checkable: true
                checked: control.current === index
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                onClicked: control.chosen(index)

                background: Rectangle {
                    radius: 6
                    color: segment.checked ? Colors.accent : (segment.hovered ? Colors.separator : "transparent")
                }
                contentItem: Text {
                    id: label
                    text: segment.modelData
                    textFormat: Text.PlainText
                    font.pixelSize: Typography.callout
                    font.weight: segment.checked ? Font.DemiBold : Font.Normal
                    color: segment.checked ? "white" : Colors.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }

                FocusRing {
                    controlRadius: 6
                    gap: 0
                }

                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.checkable: true
                Accessible.checked: checked
                Accessible.onPressAction: control.chosen(index)
            }
        }
    }
}
