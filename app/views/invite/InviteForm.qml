import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The invitation's form: the company (an existing one or a new one by name), the
// person's name and e-mail address.
ColumnLayout {
    id: form

    required property InviteController controller

    signal cancel()

    // The first field to fill: the company's name, or the person's when a company is chosen.
    function focusFirstField() {
        if (form.controller.companyChoice.length === 0)
            companyNameField.forceActiveFocus()
        else
            nameField.forceActiveFocus()
    }

    spacing: 0

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 20
        spacing: 6

        Text {
            text: "Invita un cliente"
            color: Colors.text
            textFormat: Text.PlainText
            font.pixelSize: Typography.title2
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            Layout.fillWidth: true
            text: "Crei un codice da mandare al cliente. Con il codice sceglie la sua password e accede a Quillo, dal browser o dall'app per Linux."
            color: Colors.secondaryText
            wrapMode: Text.Wrap
        }
    }
    PaddedSection {
        Layout.fillWidth: true
        Layout.margins: 20

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 12
            rowSpacing: 10

            Label {
                text: "Azienda"
            }
            ComboBox {
                id: company
                objectName: "inviteCompany"
                Layout.fillWidth: true
                model: form.controller.companies
                textRole: "label"
                valueRole: "value"
                currentIndex: form.controller.companyRow
                displayText: currentIndex < 0 ? "" : currentText
                font.pixelSize: Typography.body
                Accessible.name: "Azienda"
                background: Rectangle {
                    implicitWidth: 120
                    implicitHeight: 30
                    radius: 7
                    color: Colors.textBackground
                    border.width: company.visualFocus ? 2 : 1
                    border.color: company.visualFocus ? Colors.accent : Colors.separator
                }
                onActivated: index => form.controller.companyChoice = valueAt(index)

                delegate: ItemDelegate {
                    id: choice

                    required property int index
                    required property string label
                    required property bool isSeparator

                    width: ListView.view.width
                    height: isSeparator ? 9 : implicitHeight
                    enabled: !isSeparator
                    highlighted: company.highlightedIndex === index
                    text: label
                    contentItem: Item {
                        implicitHeight: title.implicitHeight

                        Label {
                            id: title
                            anchors.fill: parent
                            visible: !choice.isSeparator
                            text: choice.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: 1
                            visible: choice.isSeparator
                            color: Colors.separator
                        }
                    }
                }
            }
            Label {
                visible: form.controller.companyChoice.length === 0
                text: "Nome dell'azienda"
            }
            InputField {
                id: companyNameField
                objectName: "inviteCompanyName"
                Layout.fillWidth: true
                visible: form.controller.companyChoice.length === 0
                text: form.controller.companyName
                placeholderText: "Studio Bianchi S.r.l."
                selectByMouse: true
                Accessible.name: "Nome dell'azienda"
                onTextEdited: form.controller.companyName = text
            }
            Label {
                text: "Nome e cognome"
            }
            InputField {
                id: nameField
                objectName: "inviteName"
                Layout.fillWidth: true
                text: form.controller.name
                placeholderText: "Laura Bianchi"
                selectByMouse: true
                Accessible.name: "Nome e cognome"
                onTextEdited: form.controller.name = text
            }
            Label {
                text: "Email"
            }
            InputField {
                objectName: "inviteEmail"
                Layout.fillWidth: true
                text: form.controller.email
                placeholderText: "laura@studiobianchi.it"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                selectByMouse: true
                Accessible.name: "Email"
                onTextEdited: form.controller.email = text
            }
        }
    }
    ErrorText {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 12
        text: form.controller.errorMessage
    }
    // The form's section keeps 20 above the buttons.
    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 20
        Layout.topMargin: 0
        spacing: 8

        Item { Layout.fillWidth: true }
        AppButton {
            text: "Annulla"
            onClicked: form.cancel()
        }
        AppButton {
            objectName: "inviteCreate"
            text: "Crea invito"
            highlighted: true
            enabled: form.controller.canCreate && !form.controller.isWorking
            busy: form.controller.isWorking
            Accessible.description: form.controller.errorMessage
            onClicked: form.controller.create()
        }
    }
}
