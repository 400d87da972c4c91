import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// Shown while signed in until the session knows its user.
Item {
    id: root

    required property AppModel model

    // Asks first, as everywhere, when messages waiting to be sent would be lost.
    SignOutController {
        id: signOut
        model: root.model
    }
    // Made on the first question, not before the window's first frame; it then answers
    // the later ones itself.
    Loader {
        id: confirmation
        active: false
        sourceComponent: SignOutConfirmation {
            controller: signOut
            opensAtOnce: true
        }
    }
    Connections {
        target: signOut
        enabled: !confirmation.active
        function onConfirmationRequested() { confirmation.active = true }
    }

    CornerMenuButton {
        model: root.model
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 80)
        spacing: 16

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            running: true
            Accessible.name: "Collegamento in corso"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Collegamento a Quillo…"
            font.pixelSize: Typography.title3
        }
        // Nothing to say of the connection while the saved sign-in is still being read.
        ConnectionBanner {
            Layout.alignment: Qt.AlignHCenter
            opacity: root.model.isRestoring ? 0 : 1
            session: root.model.session
            style: ConnectionBanner.Inline
            onFocusReleased: KeyboardUse.giveFocus(signOutLink)
        }
        LinkButton {
            id: signOutLink
            Layout.alignment: Qt.AlignHCenter
            text: "Esci dall'account"
            onClicked: signOut.request()
        }
    }
}
