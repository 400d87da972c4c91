import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A menu item that runs one of the window's commands, with its shortcut beside it.
MenuItem {
    id: item

    // The command's Shortcut; none for an item without one.
    property Shortcut command: null

    enabled: command ? command.enabled : true
    onTriggered: if (command) command.activated()

    contentItem: RowLayout {
        spacing: 24
        opacity: item.enabled ? 1.0 : 0.45

        Text {
            Layout.fillWidth: true
            text: item.text
            textFormat: Text.PlainText
            font: item.font
            color: item.highlighted ? palette.highlightedText : Colors.text
            elide: Text.ElideRight
        }
        Text {
            visible: text.length > 0
            text: item.command ? item.command.nativeText : ""
            textFormat: Text.PlainText
            font: item.font
            color: item.highlighted ? palette.highlightedText : Colors.secondaryText
        }
    }

    Accessible.name: text
    Accessible.description: command ? command.nativeText : ""
}
