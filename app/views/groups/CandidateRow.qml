import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A person who can be chosen for a group: the whole row ticks and unticks them. A check
// delegate, so that assistive technology hears a check box.
CheckDelegate {
    id: row

    required property string userID
    required property string name
    required property string avatar
    required property string secondLine
    required property bool hasSecondLine
    required property bool isOnline
    required property bool isChosen
    property url origin

    implicitHeight: content.implicitHeight + 10
    padding: 0
    hoverEnabled: true
    checked: isChosen
    indicator: null
    // Tab reaches each person, Space ticks them; a click leaves the focus where it was.
    focusPolicy: Qt.TabFocus

    background: Rectangle {
        radius: 6
        color: Colors.text
        opacity: row.pressed ? 0.08 : (row.hovered || row.visualFocus ? 0.04 : 0)
    }
    FocusRing { controlRadius: 6 }
    contentItem: Item {
        RowLayout {
            id: content
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            spacing: 8

            PersonRow {
                Layout.fillWidth: true
                userID: row.userID
                name: row.name
                avatar: row.avatar
                secondLine: row.secondLine
                hasSecondLine: row.hasSecondLine
                isOnline: row.isOnline
                origin: row.origin
            }
            Symbol {
                name: row.isChosen ? "checkmark.circle.fill" : "circle"
                size: 20
                color: row.isChosen ? Colors.accent : Colors.secondaryText
            }
        }
    }

    Accessible.name: name
    // Tells apart two people of the same name.
    Accessible.description: hasSecondLine ? secondLine : ""
    Accessible.checkable: true
    Accessible.checked: isChosen
    Accessible.onPressAction: clicked()
    Accessible.onToggleAction: clicked()
}
