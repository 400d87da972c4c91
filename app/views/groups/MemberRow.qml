import QtQuick
import QtQuick.Layouts
import Quillo

// A member in the group inspector, with the button that takes them out for staff.
RowLayout {
    id: row

    required property string userID
    required property string name
    required property string avatar
    required property string secondLine
    required property bool hasSecondLine
    required property bool isOnline
    required property bool canRemove
    required property bool isBusy
    property url origin
    readonly property alias removeButton: removeButton

    signal remove()

    spacing: 6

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
    IconButton {
        id: removeButton
        visible: row.canRemove
        enabled: !row.isBusy
        symbol: "minus.circle"
        symbolSize: 16
        label: "Togli " + row.name + " dal gruppo"
        onClicked: row.remove()
    }
}
