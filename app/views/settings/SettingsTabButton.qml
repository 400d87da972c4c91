import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A tab of the settings window: its symbol above its label.
TabButton {
    id: tab

    property string symbol

    implicitWidth: 84
    implicitHeight: 56
    hoverEnabled: true
    // The tabs are one Tab stop, the tab shown; the arrows move between them.
    focusPolicy: checked ? Qt.StrongFocus : Qt.ClickFocus

    contentItem: ColumnLayout {
        spacing: 3

        Symbol {
            Layout.alignment: Qt.AlignHCenter
            name: tab.symbol
            size: 22
            color: tab.checked ? Colors.accentText : Colors.secondaryText
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: tab.text
            textFormat: Text.PlainText
            font.pixelSize: Typography.callout
            color: tab.checked ? Colors.accentText : Colors.text
        }
    }
    background: Rectangle {
        radius: 7
        color: tab.checked ? Colors.accentSoft : Colors.text
        opacity: tab.checked ? 1 : (tab.pressed ? 0.12 : (tab.hovered ? 0.05 : 0))
    }

    FocusRing {
        controlRadius: 7
    }

    Accessible.role: Accessible.PageTab
    Accessible.name: text
    // As a click does: the tab becomes the shown one.
    Accessible.onPressAction: {
        checked = true
        clicked()
    }
}
