import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The one layout for empty or unavailable content: a large symbol above a title, an
// optional description, then optional actions. The compact variant, smaller all
// through, fits a narrow column such as the sidebar.
ColumnLayout {
    id: root

    property string symbol
    property string title
    property string description
    property bool compact: false
    default property alias actions: actionRow.data

    spacing: compact ? 6 : 10

    Symbol {
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: root.compact ? 2 : 6
        visible: root.symbol.length > 0
        name: root.symbol
        size: root.compact ? 28 : 44
        color: Colors.secondaryText
    }
    // Labels as wide as the place allows, up to a comfortable line, then wrapped.
    ShortText {
        Layout.alignment: Qt.AlignHCenter
        Layout.fillWidth: true
        Layout.maximumWidth: 440
        content: root.title
        font.pixelSize: root.compact ? Typography.title3 : Typography.title2
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.Heading
    }
    ShortText {
        Layout.alignment: Qt.AlignHCenter
        Layout.fillWidth: true
        Layout.maximumWidth: 440
        visible: root.description.length > 0
        content: root.description
        font.pixelSize: root.compact ? Typography.callout : Typography.body
        color: Colors.secondaryText
        horizontalAlignment: Text.AlignHCenter
    }
    RowLayout {
        id: actionRow
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: root.compact ? 4 : 6
        spacing: 8
    }
}
