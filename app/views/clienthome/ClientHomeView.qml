import QtQuick
import QtQuick.Layouts
import Quillo

// The home of a client user with one conversation. For now it names who is signed in.
Item {
    id: root

    required property AppModel model

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            Layout.fillWidth: true
            title: "Quillo"
            subtitle: root.model.me.name

            ConnectionIndicator { session: root.model.session }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ContentUnavailable {
                anchors.centerIn: parent
                symbol: "person.3.fill"
                title: "Le tue conversazioni"
                description: "Accesso eseguito come " + root.model.me.name + "."

                LinkButton {
                    text: "Esci dall'account"
                    onClicked: root.model.requestSignOut()
                }
            }
        }
    }
}
