import QtQuick
import QtQuick.Layouts
import Quillo

// The service firm beside a client's conversation: its name, whether its staff is
// online, and its staff members.
DetailsPane {
    id: root

    required property AppModel model

    OrganizationController {
        id: organization
        model: root.model
    }

    PaddedSection {
        Layout.fillWidth: true

        DetailsCard {
            Layout.fillWidth: true
            avatarName: organization.organization
            avatarSeed: organization.organization
            kind: AvatarKind.Company
            title: organization.title
            caption: organization.presence
        }
    }
    PaddedSection {
        Layout.fillWidth: true
        header: "Lo staff"
        visible: organization.staff.count > 0

        Repeater {
            model: organization.staff

            PersonRow {
                Layout.fillWidth: true
                origin: root.model.server
            }
        }
    }
}
