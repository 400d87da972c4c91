import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The settings: general, notifications and account, one tab each. Exactly as tall as
// the tab shown needs.
ColumnLayout {
    id: view

    required property AppModel model

    spacing: 0

    // The keyboard comes in on the tab shown, not on the window itself; opened from the
    // keyboard, the tab shows its ring.
    Component.onCompleted: KeyboardUse.giveFocus(tabs.currentItem)

    TabBar {
        id: tabs

        objectName: "settingsTabs"
        Accessible.name: "Impostazioni"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        spacing: 4
        background: null
        // The arrows move the keyboard from tab to tab, and the ring with it.
        onCurrentIndexChanged: if (activeFocus) KeyboardUse.giveFocus(currentItem)

        SettingsTabButton {
            text: "Generali"
            symbol: "gearshape"
        }
        SettingsTabButton {
            text: "Notifiche"
            symbol: "bell.badge"
        }
        SettingsTabButton {
            text: "Account"
            symbol: "person.crop.circle"
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Colors.separator
    }
    // Only the tab shown counts for the height, so the window fits each tab.
    Item {
        Layout.fillWidth: true
        Layout.margins: 20
        implicitHeight: [general, notifications, account][tabs.currentIndex].implicitHeight

        GeneralSettings {
            id: general
            anchors.left: parent.left
            anchors.right: parent.right
            visible: tabs.currentIndex === 0
            model: view.model
        }
        NotificationSettings {
            id: notifications
            anchors.left: parent.left
            anchors.right: parent.right
            visible: tabs.currentIndex === 1
            model: view.model
        }
        AccountSettings {
            id: account
            anchors.left: parent.left
            anchors.right: parent.right
            visible: tabs.currentIndex === 2
            model: view.model
            onFocusReleased: KeyboardUse.giveFocus(tabs.currentItem)
        }
    }
}
