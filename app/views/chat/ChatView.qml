import QtQuick
import Quillo

// The screen of one conversation. For now it only names the conversation.
Item {
    id: root

    required property AppModel model
    required property string conversationID

    ContentUnavailable {
        anchors.centerIn: parent
        symbol: "person.3.fill"
        title: "Conversazione"
        description: root.conversationID
    }
}
