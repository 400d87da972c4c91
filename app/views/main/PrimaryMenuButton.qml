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
    // "Invita cliente…" and "Nuovo gruppo…"; off where nobody is signed in to make them.
    property bool offersNew: true
    readonly property WindowCommands commands: ApplicationWindow.window ? ApplicationWindow.window.commands : null

    objectName: "primaryMenu"
    visible: commands !== null
    symbol: "line.3.horizontal"
    symbolSize: 18
    label: "Menu principale"
    popupOpen: menu.visible
    onClicked: menu.open()

    ButtonMenu {
        id: menu
        button: button
        title: button.label

        CommandMenuItem {
            visible: button.offersNew
            height: visible ? implicitHeight : 0
            text: "Invita cliente…"
            command: button.commands ? button.commands.invite : null
        }
        CommandMenuItem {
            visible: button.offersNew
            height: visible ? implicitHeight : 0
            text: "Nuovo gruppo…"
            command: button.commands ? button.commands.newGroup : null
        }
        CommandMenuItem {
            visible: button.search !== null
            height: visible ? implicitHeight : 0
            text: "Cerca conversazioni"
            command: button.search
        }
        MenuSeparator {
            visible: button.offersNew || button.search !== null
            height: visible ? implicitHeight : 0
        }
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
