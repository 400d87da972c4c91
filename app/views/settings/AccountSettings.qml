import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// Who is signed in, the profile photo, and signing out.
ColumnLayout {
    id: account

    required property AppModel model

    spacing: 18

    // Signing out, here or anywhere, hides every control of the tab: the one that held
    // the keyboard hands it back to whoever shows the tab.
    signal focusReleased()

    AccountSettingsController {
        id: details
        model: account.model
    }
    SignOutController {
        id: signOut
        model: account.model
    }
    Connections {
        target: details
        function onChanged() {
            if (details.signedIn || !account.visible)
                return
            // The button pressed gives the keyboard up to what holds the tab while the
            // sign-out runs, and takes it back, hidden, once it is done.
            const focused = account.Window.activeFocusItem
            if (focused && (KeyboardUse.holds(account, focused) || KeyboardUse.holds(focused, account)))
                account.focusReleased()
        }
    }

    FormSection {
        Layout.fillWidth: true
        visible: !details.signedIn

        Label {
            Layout.fillWidth: true
            Layout.margins: 12
            text: "Non hai effettuato l'accesso."
            textFormat: Text.PlainText
            color: Colors.secondaryText
        }
    }

    FormSection {
        Layout.fillWidth: true
        visible: details.signedIn
        header: "Foto profilo"

        ProfilePhotoEditor {
            Layout.fillWidth: true
            Layout.margins: 12
            model: account.model
        }
    }

    FormSection {
        Layout.fillWidth: true
        visible: details.signedIn

        FormRow {
            label: "Nome"
            value: details.name
        }
        FormRow {
            visible: details.hasEmail
            separated: true
            label: "Email"
            value: details.email
        }
        FormRow {
            separated: true
            label: "Accesso come"
            value: details.roleLabel
        }
        FormRow {
            visible: details.hasServer
            separated: true
            label: "Server"
            value: details.serverText
        }
    }

    FormSection {
        Layout.fillWidth: true
        visible: details.signedIn
        footer: "Su questo computer si cancella anche la copia locale delle chat. I messaggi restano sul server."

        FormRow {
            AppButton {
                objectName: "signOut"
                text: "Esci dall'account"
                destructive: true
                enabled: !account.model.isSigningOut
                onClicked: signOut.request()
            }
        }
    }

    SignOutConfirmation {
        controller: signOut
    }
}
