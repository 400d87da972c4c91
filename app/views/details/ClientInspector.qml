import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A client company beside its conversation, for staff: the card, its people with an
// invitation for one more, and the internal notes, saved by themselves.
DetailsPane {
    id: root

    required property AppModel model
    required property string clientID

    ClientController {
        id: client
        model: root.model
        clientID: root.clientID
    }
    NotesController {
        id: notes
        model: root.model
        clientID: root.clientID
    }

    PaddedSection {
        Layout.fillWidth: true

        DetailsCard {
            Layout.fillWidth: true
            avatarName: client.name
            avatarSeed: root.clientID
            kind: AvatarKind.Company
            title: client.title
            caption: client.since
        }
    }
    PaddedSection {
        Layout.fillWidth: true
        header: "Persone"

        Label {
            Layout.fillWidth: true
            visible: !client.hasPeople
            text: "Nessuno ha ancora attivato l'invito."
            color: Colors.secondaryText
            wrapMode: Text.Wrap
        }
        Repeater {
            model: client.people

            PersonRow {
                Layout.fillWidth: true
                origin: root.model.server
            }
        }
        FormButton {
            symbol: "person.badge.plus"
            text: client.inviteLabel
            onClicked: client.invite()
        }
    }
    PaddedSection {
        Layout.fillWidth: true
        header: "Note interne"
        footer: notes.footer
        error: notes.saveError

        TextArea {
            id: editor
            objectName: "notesEditor"
            Layout.fillWidth: true
            Layout.minimumHeight: 140
            leftPadding: 2
            rightPadding: 2
            topPadding: 2
            bottomPadding: 2
            text: notes.notes
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font.pixelSize: Typography.body
            selectByMouse: true
            // The section's card is the field; the ring says where typing goes.
            background: Rectangle {
                anchors.fill: parent
                anchors.margins: -6
                radius: 6
                color: "transparent"
                border.width: editor.activeFocus ? 2 : 0
                border.color: Colors.accent
            }
            Accessible.name: "Note interne"
            Accessible.description: notes.saveError
            onTextChanged: notes.notes = text
            // Tab leaves the notes like any other field.
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        }
    }
}
