import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The signed-in user's own photo: shown, replaced by a picked image or removed.
// Nothing at all while the session does not know its user.
RowLayout {
    id: editor

    required property AppModel model

    visible: model.me.valid
    spacing: 14

    ProfilePhotoController {
        id: photo
        model: editor.model
    }

    AvatarView {
        size: 64
        name: editor.model.me.name
        seed: editor.model.me.id
        photo: editor.model.me.avatar
        origin: editor.model.server
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        RowLayout {
            spacing: 8
            enabled: !photo.working

            AppButton {
                id: change

                objectName: "changePhoto"
                text: "Cambia foto…"
                Accessible.description: photo.error
                onClicked: photo.pick()
            }
            AppButton {
                objectName: "removePhoto"
                visible: editor.model.me.hasAvatar
                text: "Rimuovi"
                destructive: true
                onClicked: photo.remove()
                // Gone with the photo it removed: the keyboard goes on to "Cambia foto…".
                onVisibleChanged: if (!visible && focus && editor.visible) KeyboardUse.giveFocus(change)
            }
            BusyIndicator {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                visible: photo.working
                running: visible
                Accessible.name: "Aggiornamento della foto"
            }
        }
        ShortText {
            objectName: "photoCaption"
            Layout.fillWidth: true
            visible: photo.error.length === 0
            content: "La vedono tutte le persone con cui chatti."
            font.pixelSize: Typography.caption
            color: Colors.secondaryText
        }
        ErrorText {
            objectName: "photoError"
            Layout.fillWidth: true
            text: photo.error
            label.font.pixelSize: Typography.caption
        }
    }
}
