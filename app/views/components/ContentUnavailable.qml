import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The one layout for empty or unavailable content: a large symbol above a title, an
// optional description, then optional actions.
ColumnLayout {
    id: root

    property string symbol
    property string title
    property string description
    default property alias actions: actionRow.data

    spacing: 10

    Symbol {
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 6
        visible: root.symbol.length > 0
        name: root.symbol
        size: 44
        color: Colors.secondaryText
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 440
        text: root.title
        textFormat: Text.PlainText
        font.pixelSize: Typography.title2
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 440
        visible: root.description.length > 0
        text: root.description
        textFormat: Text.PlainText
        color: Colors.secondaryText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    RowLayout {
        id: actionRow
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 6
        spacing: 8
    }
}
