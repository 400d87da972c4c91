import QtQuick
import Quillo

// The server no longer accepts this build.
Item {
    id: root

    required property AppModel model

    ContentUnavailable {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 80)
        symbol: "arrow.down.app"
        title: "Aggiorna Quillo"
        description: "Questa versione (" + root.model.version
                     + ") non è più supportata dal server. Installa l'ultima versione e riapri l'app."

        AppButton {
            text: "Torna all'accesso"
            onClicked: root.model.backToSignIn()
        }
    }
}
