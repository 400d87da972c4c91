import QtQuick
import QtQuick.Controls
import Quillo

// The client's account: who is signed in, the settings and the way out, which asks
// first when messages waiting to be sent would be lost.
IconButton {
    id: button

    required property AppModel model

    objectName: "accountMenu"
    symbol: "person.crop.circle"
    symbolSize: 20
    label: "Account"
    help: "Il tuo account"
    popupOpen: menu.visible
    onClicked: menu.open()

    SignOutController {
        id: signOut
        model: button.model
    }
    SignOutConfirmation {
        controller: signOut
    }

    ButtonMenu {
        id: menu
        button: button
        title: button.label

        readonly property WindowCommands commands: ApplicationWindow.window ? ApplicationWindow.window.commands
                                                                            : null

        // Who is signed in: lines to read, not commands.
        MenuItem {
            id: nameLine
            visible: button.model.me.valid
            height: visible ? implicitHeight : 0
            enabled: false
            text: button.model.me.name
            contentItem: Label {
                text: nameLine.text
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                color: Colors.text
            }
        }
        MenuItem {
            id: emailLine
            visible: button.model.me.valid && button.model.me.email.length > 0
            height: visible ? implicitHeight : 0
            enabled: false
            text: button.model.me.email
            contentItem: Label {
                text: emailLine.text
                textFormat: Text.PlainText
                color: Colors.secondaryText
            }
        }
        MenuSeparator {
            visible: button.model.me.valid
            height: visible ? implicitHeight : 0
        }
        CommandMenuItem {
            text: "Foto profilo e impostazioni…"
            command: menu.commands ? menu.commands.settings : null
            onTriggered: if (!command) button.model.showSettings()
        }
        MenuItem {
            text: "Esci dall'account"
            destructive: true
            onTriggered: signOut.request()
        }
        MenuSeparator {
            visible: menu.commands !== null
            height: visible ? implicitHeight : 0
        }
        CommandMenuItem {
            visible: menu.commands !== null
            height: visible ? implicitHeight : 0
            text: "Esci da Quillo"
            command: menu.commands ? menu.commands.quit : null
        }
    }
}
