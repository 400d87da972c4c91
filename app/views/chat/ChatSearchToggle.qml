import QtQuick
import Quillo

// The header bar's button that opens and closes the search of the chat screen shown
// (`chat`, a ChatView); Ctrl+F does the same.
IconButton {
    // The chat screen the header bar stands over; none: the button is not shown.
    property Item chat: null

    objectName: "searchToggle"
    visible: chat !== null
    symbol: "magnifyingglass"
    symbolSize: 18
    label: "Cerca nella chat"
    help: "Cerca nella chat (Ctrl+F)"
    color: chat && chat.searching ? Colors.accentText : Colors.secondaryText
    Accessible.checkable: true
    Accessible.checked: chat !== null && chat.searching
    onClicked: chat.toggleSearch()
}
