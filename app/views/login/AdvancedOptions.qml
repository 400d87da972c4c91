import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The folded part of the sign-in form: the server address and the demonstrations.
ColumnLayout {
    id: section

    required property LoginController login

    spacing: 0

    AbstractButton {
        id: disclosure

        Layout.fillWidth: true
        implicitHeight: 26
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        text: "Opzioni avanzate"
        // Read as expanded or collapsed, as a disclosure.
        readonly property bool expanded: section.login.showsAdvanced
        onClicked: section.login.showsAdvanced = !section.login.showsAdvanced

        contentItem: RowLayout {
            spacing: 6

            Symbol {
                name: "chevron.down"
                size: 12
                color: Colors.secondaryText
                rotation: section.login.showsAdvanced ? 0 : -90
                Behavior on rotation { NumberAnimation { duration: 120 } }
            }
            Label {
                Layout.fillWidth: true
                text: disclosure.text
                textFormat: Text.PlainText
                font.pixelSize: Typography.body
                color: disclosure.hovered || disclosure.visualFocus ? Colors.text : Colors.secondaryText
            }
        }
        background: null
        FocusRing { controlRadius: 4 }

        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: clicked()
    }

    // Made when it unfolds, not before the window's first frame.
    Loader {
        Layout.fillWidth: true
        Layout.topMargin: 8
        active: section.login.showsAdvanced
        visible: active
        sourceComponent: ColumnLayout {
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                // A text, not a label: a label takes back its role as the screen reader
                // starts to read it.
                Text {
                    text: "Server"
                    color: Colors.text
                    textFormat: Text.PlainText
                    font.pixelSize: Typography.headline
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                TextField {
                    id: server

                    objectName: "serverField"
                    Layout.fillWidth: true
                    implicitHeight: 30
                    leftPadding: 9
                    rightPadding: 9
                    text: section.login.serverText
                    onTextEdited: section.login.serverText = text
                    placeholderText: section.login.serverPlaceholder
                    font.pixelSize: Typography.body
                    color: Colors.text
                    placeholderTextColor: Colors.secondaryText
                    selectByMouse: true
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                    Accessible.name: "Server"
                    Accessible.description: (section.login.errorField === LoginController.Server
                                             ? section.login.errorMessage : "") || placeholderText

                    background: Rectangle {
                        radius: 6
                        color: Colors.textBackground
                        border.width: server.activeFocus ? 2 : 1
                        border.color: server.activeFocus ? Colors.accent : Colors.separator
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: "Lascia quello che c'è, salvo indicazioni dello staff. Per il server di prova su questo "
                          + "computer: ws://127.0.0.1:8787/ws"
                    textFormat: Text.PlainText
                    font.pixelSize: Typography.caption
                    color: Colors.secondaryText
                    wrapMode: Text.Wrap
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Colors.separator
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6

                // A text, not a label: a label takes back its role as the screen reader
                // starts to read it.
                Text {
                    text: "Prova senza server"
                    color: Colors.text
                    textFormat: Text.PlainText
                    font.pixelSize: Typography.headline
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Label {
                    Layout.fillWidth: true
                    text: "Una demo con dati inventati, che restano su questo computer e spariscono all'uscita."
                    textFormat: Text.PlainText
                    font.pixelSize: Typography.caption
                    color: Colors.secondaryText
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    spacing: 8
                    enabled: !section.login.isWorking

                    AppButton {
                        text: "Demo come staff"
                        onClicked: section.login.startDemo(LoginController.StaffDemo)
                    }
                    AppButton {
                        text: "Demo come cliente"
                        onClicked: section.login.startDemo(LoginController.ClientDemo)
                    }
                }
            }
        }
    }
}
