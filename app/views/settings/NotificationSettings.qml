import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The three notification preferences, and a notice when the desktop shows no
// notification of the program at all.
ColumnLayout {
    id: notifications

    required property AppModel model
    readonly property Preferences preferences: model.preferences

    spacing: 18

    NotificationSettingsController {
        id: settings
        model: notifications.model
    }

    // Asked each time the tab is shown; an answer after it was hidden is dropped.
    onVisibleChanged: visible ? settings.refresh() : settings.stop()
    Component.onCompleted: if (visible) settings.refresh()

    FormSection {
        Layout.fillWidth: true
        footer: "Non arrivano notifiche per la conversazione che hai davanti."

        SwitchRow {
            objectName: "notificationsEnabled"
            label: "Avvisami dei messaggi nuovi"
            checked: notifications.preferences.notificationsEnabled
            onToggled: checked => notifications.preferences.notificationsEnabled = checked
        }
        SwitchRow {
            objectName: "notificationSound"
            separated: true
            enabled: notifications.preferences.notificationsEnabled
            label: "Con il suono"
            checked: notifications.preferences.notificationSound
            onToggled: checked => notifications.preferences.notificationSound = checked
        }
        SwitchRow {
            objectName: "notificationPreview"
            separated: true
            enabled: notifications.preferences.notificationsEnabled
            label: "Mostra il testo del messaggio"
            checked: notifications.preferences.notificationPreview
            onToggled: checked => notifications.preferences.notificationPreview = checked
        }
    }

    FormSection {
        objectName: "blockedNotice"
        Layout.fillWidth: true
        visible: settings.denied

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 10

            RowLayout {
                spacing: 8

                Symbol {
                    name: "bell.slash"
                    size: 16
                    color: Colors.orange
                }
                Label {
                    Layout.fillWidth: true
                    text: "Il desktop blocca le notifiche di Quillo."
                    textFormat: Text.PlainText
                    color: Colors.orangeText
                    wrapMode: Text.Wrap
                }
            }
            AppButton {
                text: "Apri le impostazioni delle notifiche…"
                onClicked: settings.openSystemSettings()
            }
        }
    }
}
