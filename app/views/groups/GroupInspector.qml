import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// A group beside its conversation: its name (staff rename it here), its members
// (staff take them out and add more) and the way out of it, for everyone.
DetailsPane {
    id: root

    required property AppModel model
    required property string conversationID

    property bool showsAddMembers: false
    property bool confirmsLeave: false

    GroupController {
        id: group
        model: root.model
        conversationID: root.conversationID
    }

    // The button of a member being taken out goes with them: the keyboard goes on to
    // the next member's, or to "Aggiungi persone…" after the last.
    function focusAfter(index) {
        for (let next = index + 1; next < members.count; ++next) {
            const button = members.itemAt(next).removeButton
            if (button.visible && button.enabled) {
                KeyboardUse.giveFocus(button)
                return
            }
        }
        KeyboardUse.giveFocus(addPeople)
    }

    PaddedSection {
        Layout.fillWidth: true

        DetailsCard {
            Layout.fillWidth: true
            avatarName: group.title
            avatarSeed: root.conversationID
            kind: AvatarKind.Group
            title: group.displayTitle
            caption: group.countText
            editable: group.isStaff
            fieldText: group.name
            placeholder: "Nome del gruppo"
            onEdited: text => group.name = text
            onAccepted: group.rename()
        }
    }
    PaddedSection {
        Layout.fillWidth: true
        header: "Membri"

        Repeater {
            id: members
            model: group.members

            MemberRow {
                required property int index

                Layout.fillWidth: true
                origin: root.model.server
                onRemove: {
                    if (removeButton.activeFocus)
                        root.focusAfter(index)
                    group.removeMember(userID)
                }
            }
        }
        FormButton {
            id: addPeople
            visible: group.isStaff
            symbol: "person.badge.plus"
            text: "Aggiungi persone…"
            onClicked: root.showsAddMembers = true
        }
    }
    PaddedSection {
        Layout.fillWidth: true
        error: group.error

        FormButton {
            objectName: "leaveGroup"
            text: "Esci dal gruppo"
            destructive: true
            onClicked: root.confirmsLeave = true
        }
    }

    Loader {
        visible: false
        active: root.showsAddMembers
        sourceComponent: GroupEditor {
            model: root.model
            mode: GroupEditorController.AddMembers
            conversationID: root.conversationID
            onClosed: root.showsAddMembers = false
        }
    }
    Loader {
        visible: false
        active: root.confirmsLeave
        sourceComponent: LeaveGroupDialog {
            message: group.leaveMessage
            onConfirmed: group.leave()
            onClosed: root.confirmsLeave = false
        }
    }
}
