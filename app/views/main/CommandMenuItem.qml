import QtQuick
import QtQuick.Controls
import Quillo

// A menu item that runs one of the window's commands, with its shortcut beside it.
MenuItem {
    id: item

    // The command's Shortcut; none for an item without one.
    property Shortcut command: null

    enabled: command ? command.enabled : true
    shortcutText: command ? command.nativeText : ""
    onTriggered: if (command) command.activated()

    Accessible.description: shortcutText
}
