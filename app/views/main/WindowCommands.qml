import QtQuick
import Quillo

// The main window's commands, each on its shortcut from anywhere in the window, on
// every screen; the menus show each shortcut beside its command and run it through
// the same object. The two "new" commands are for staff only.
Item {
    id: commands

    required property AppModel model

    readonly property alias invite: invite
    readonly property alias newGroup: newGroup
    readonly property alias settings: settings
    readonly property alias quit: quit

    Shortcut {
        id: invite
        sequence: "Ctrl+N"
        context: Qt.WindowShortcut
        enabled: commands.model.isStaff
        onActivated: commands.model.presentInvite("")
    }
    Shortcut {
        id: newGroup
        sequence: "Ctrl+Shift+N"
        context: Qt.WindowShortcut
        enabled: commands.model.isStaff
        onActivated: commands.model.isNewGroupRequested = true
    }
    Shortcut {
        id: settings
        sequence: "Ctrl+,"
        context: Qt.WindowShortcut
        onActivated: commands.model.showSettings()
    }
    // Spelt out: the standard key is empty where the desktop has no keyboard scheme.
    Shortcut {
        id: quit
        sequence: "Ctrl+Q"
        context: Qt.WindowShortcut
        onActivated: Qt.quit()
    }
}
