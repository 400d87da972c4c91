import QtQuick
import Quillo

// The server no longer accepts this build. The keyboard comes in on its one action.
FocusScope {
    id: root

    required property AppModel model

    focus: true

    CornerMenuButton {
        model: root.model
    }

    ContentUnavailable {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 80)
        symbol: "arrow.down.app"
        title: "Aggiorna Quillo"
        description: "Questa versione (" + root.model.version
                     + ") non è più supportata dal server. Installa l'ultima versione e riapri l'app."

        AppButton {
            focus: true
            text: "Torna all'accesso"
            onClicked: root.model.backToSignIn()
        }
    }
}
