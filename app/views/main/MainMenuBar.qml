import QtQuick
import QtQuick.Controls
import Quillo

// The program's commands; the two "new" commands are for staff only.
MenuBar {
    id: bar

    required property AppModel model

    Menu {
        title: "&File"

        Action {
            text: "Invita cliente…"
            shortcut: "Ctrl+N"
            enabled: bar.model.isStaff
            onTriggered: bar.model.presentInvite("")
        }
        Action {
            text: "Nuovo gruppo…"
            shortcut: "Ctrl+Shift+N"
            enabled: bar.model.isStaff
            onTriggered: bar.model.isNewGroupRequested = true
        }
        MenuSeparator {}
        Action {
            text: "Impostazioni…"
            shortcut: "Ctrl+,"
            onTriggered: bar.model.showSettings()
        }
        MenuSeparator {}
        Action {
            text: "Esci da Quillo"
            // Spelt out: the standard key is empty where the desktop has no keyboard scheme.
            shortcut: "Ctrl+Q"
            onTriggered: Qt.quit()
        }
    }
}
