import QtQuick
import Quillo

// The column beside the chat: the inspector of the selected group, client company or
// organisation. Another inspector starts afresh; the client inspector stays when only
// its company changes, so that it can send what was typed for the company left.
Rectangle {
    id: column

    required property AppModel model
    property int inspector: WorkspaceController.NoInspector
    property string conversationID
    property string clientID

    readonly property string shown: inspector === WorkspaceController.GroupInspector ? "group " + conversationID
                                  : inspector === WorkspaceController.NoInspector ? "" : "kind " + inspector

    color: Colors.window

    Repeater {
        model: column.shown.length > 0 ? [column.shown] : []

        Loader {
            required property string modelData

            anchors.fill: parent
            sourceComponent: column.inspector === WorkspaceController.GroupInspector ? group
                           : column.inspector === WorkspaceController.ClientInspector ? client : organization
        }
    }

    Component {
        id: group
        GroupInspector {
            model: column.model
            conversationID: column.conversationID
        }
    }
    Component {
        id: client
        ClientInspector {
            model: column.model
            clientID: column.clientID
        }
    }
    Component {
        id: organization
        OrganizationInspector {
            model: column.model
        }
    }
}
