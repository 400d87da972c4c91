import QtQuick
import QtQuick.Controls
import Quillo

// A search field: the magnifying glass, the query and, once there is one, a button
// that clears it.
InputField {
    id: field

    leftPadding: 30
    rightPadding: text.length > 0 ? 34 : 10
    Accessible.name: placeholderText

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        name: "magnifyingglass"
        size: 13
        color: Colors.secondaryText
    }
    IconButton {
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 2
        visible: field.text.length > 0
        symbol: "xmark.circle.fill"
        label: "Cancella la ricerca"
        focusPolicy: Qt.NoFocus
        onClicked: field.clear()
    }
    Keys.onEscapePressed: event => {
        if (field.text.length > 0)
            field.clear()
        else
            event.accepted = false
    }
}
