import QtQuick
import QtQuick.Controls
import Quillo

// The client's account: who is signed in, the settings and the way out.
IconButton {
    id: button

    required property AppModel model

    symbol: "person.crop.circle"
    symbolSize: 20
    label: "Account"
    help: "Il tuo account"
    onClicked: menu.open()

    Menu {
        id: menu
        y: button.height + 4
        x: button.width - width

        MenuItem {
            visible: button.model.me.valid
            height: visible ? implicitHeight : 0
            enabled: false
            text: button.model.me.name
        }
        MenuItem {
            visible: button.model.me.valid && button.model.me.email.length > 0
            height: visible ? implicitHeight : 0
            enabled: false
            text: button.model.me.email
        }
        MenuSeparator {
            visible: button.model.me.valid
            height: visible ? implicitHeight : 0
        }
        MenuItem {
            text: "Foto profilo e impostazioni…"
            onTriggered: button.model.showSettings()
        }
        MenuItem {
            text: "Esci dall'account"
            onTriggered: button.model.requestSignOut()
        }
    }
}
