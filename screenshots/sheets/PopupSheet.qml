import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The popups in the program's style over a page of a group: a message's menu with its
// red command, the appearance combo box open and the tooltip of a member whose name
// holds markup (drawn as written, nothing fetched); or the delete confirmation over the
// dimmed window.
ThemedWindow {
    id: sheet

    required property bool showsDialog
    readonly property string markedName: 'Anna <b>Bianchi</b><img src="http://127.0.0.1:1/x.png">'

    width: 760
    height: 420
    visible: true

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            Layout.fillWidth: true
            title: "Progetto Orvel"
            subtitle: "3 persone"
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 24
            spacing: 24

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 340
                Layout.maximumWidth: 340
                spacing: 16

                FormSection {
                    Layout.fillWidth: true
                    header: "Persone"
                    rowPadding: 10

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        AvatarView { name: "Anna Bianchi"; seed: "u-anna"; size: 28 }
                        Label {
                            Layout.fillWidth: true
                            text: sheet.markedName
                            elide: Text.ElideRight
                        }
                        IconButton {
                            id: remove
                            symbol: "minus.circle"
                            label: "Togli " + sheet.markedName + " dal gruppo"
                        }
                    }
                }
                FormSection {
                    Layout.fillWidth: true
                    header: "Aspetto"
                    rowPadding: 10

                    ComboBox {
                        id: appearance
                        Layout.preferredWidth: 160
                        model: ["Automatico", "Chiaro", "Scuro"]
                    }
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                MessageMenu {
                    id: menu
                    modal: false
                    entries: ["react", "reply", "copy", "edit", "info", "delete"]
                    emojis: ["👍", "❤️", "😂"]
                }
            }
        }
    }

    // The tooltip the remove button shows on hover.
    ToolTip {
        parent: remove
        visible: !sheet.showsDialog
        text: remove.help
    }
    DeleteConfirmation {
        id: confirmation
    }

    Component.onCompleted: {
        if (showsDialog) {
            confirmation.open()
            return
        }
        appearance.popup.open()
        menu.x = 60
        menu.y = 40
        menu.open()
    }
}
