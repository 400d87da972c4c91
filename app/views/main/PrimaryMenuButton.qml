import QtQuick
import QtQuick.Controls
import Quillo

// The window's primary menu: the commands with their shortcuts, and the search of the
// screen that has one.
IconButton {
    id: button

    required property AppModel model
    // The screen's search shortcut; none where the screen has no search.
    property Shortcut search: null
    readonly property WindowCommands commands: ApplicationWindow.window ? ApplicationWindow.window.commands : null

    objectName: "primaryMenu"
    visible: commands !== null
    symbol: "line.3.horizontal"
    symbolSize: 18
    label: "Menu principale"
    onClicked: menu.open()

    ButtonMenu {
        id: menu
        button: button
        title: button.label

        CommandMenuItem {
            text: "Invita cliente…"
            command: button.commands ? button.commands.invite : null
        }
        CommandMenuItem {
            text: "Nuovo gruppo…"
            command: button.commands ? button.commands.newGroup : null
        }
        CommandMenuItem {
            visible: button.search !== null
            height: visible ? implicitHeight : 0
            text: "Cerca conversazioni"
            command: button.search
        }
        MenuSeparator {}
        CommandMenuItem {
            text: "Impostazioni…"
            command: button.commands ? button.commands.settings : null
        }
        MenuSeparator {}
        CommandMenuItem {
            text: "Esci da Quillo"
            command: button.commands ? button.commands.quit : null
        }
    }
}
