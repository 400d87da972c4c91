import QtQuick
import Quillo

// The screen of one conversation. Another conversation gets a screen of its own, so
// no search, reply, edit or scroll position carries over; unsent text lives on in the
// application model's drafts.
FocusScope {
    id: root

    required property AppModel model
    required property string conversationID

    Repeater {
        model: [root.conversationID]

        Item {
            required property string modelData

            width: root.width
            height: root.height

            ChatBody {
                anchors.fill: parent
                model: root.model
                conversationID: parent.modelData
            }
        }
    }
}
