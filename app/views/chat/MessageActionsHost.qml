import QtQuick
import Quillo

// What one message row needs once an action of its is used: the session calls, the
// confirmation before deleting for everyone and the alert of a failed call. A row
// makes it on first use and drops it when the list hands the row to another message.
Item {
    id: root

    required property Item bubble
    property bool confirmsDelete: false
    readonly property alias actions: actions

    MessageActions {
        id: actions
        model: root.bubble.model
        conversationID: root.bubble.conversationID
        seq: root.bubble.message.seq
        clientID: root.bubble.message.clientID
    }

    Loader {
        active: root.confirmsDelete
        sourceComponent: DeleteConfirmation {
            visible: true
            onConfirmed: actions.deleteForEveryone()
            onClosed: root.confirmsDelete = false
        }
    }
    Loader {
        active: actions.failure.length > 0
        sourceComponent: ErrorAlert {
            visible: true
            text: actions.failure
            onClosed: actions.clearFailure()
        }
    }
}
