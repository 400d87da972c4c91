import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// Opening at login, the appearance and the version.
ColumnLayout {
    id: general

    required property AppModel model

    spacing: 18

    GeneralSettingsController {
        id: settings
        model: general.model
    }

    // The desktop's word on opening at login, each time the tab is shown.
    onVisibleChanged: if (visible) settings.refreshLoginItem()
    Component.onCompleted: settings.refreshLoginItem()

    FormSection {
        Layout.fillWidth: true
        footer: settings.needsApproval
                ? "Da approvare nelle impostazioni di avvio automatico del desktop."
                : settings.hasNotificationArea
                  ? "Così resti raggiungibile: con la finestra chiusa l'app resta collegata nell'area di notifica."
                  // Without one, closing the window ends the program: the point is
                  // kept where it holds.
                  : "Così resti raggiungibile: l'app si apre da sola quando accedi e, dove il desktop ha un'area di notifica, con la finestra chiusa resta collegata lì."
        footerColor: settings.needsApproval ? Colors.orangeText : Colors.secondaryText

        SwitchRow {
            objectName: "launchAtLogin"
            label: "Apri Quillo quando accedi a questo computer"
            checked: settings.launchesAtLogin
            onToggled: checked => settings.toggleLaunchAtLogin(checked)
        }
    }

    FormSection {
        Layout.fillWidth: true

        FormRow {
            label: "Aspetto"

            ComboBox {
                objectName: "appearance"
                implicitWidth: 150
                model: ["Automatico", "Chiaro", "Scuro"]
                currentIndex: general.model.preferences.appTheme
                onActivated: index => general.model.preferences.appTheme = index
                Accessible.name: "Aspetto"
            }
        }
    }

    FormSection {
        Layout.fillWidth: true

        FormRow {
            label: "Versione"
            value: general.model.version
        }
    }
}
