import QtQuick
import Quillo

// The screen of one conversation. Another conversation gets a screen of its own, so
// no search, reply, edit or scroll position carries over; unsent text lives on in the
// application model's drafts.
FocusScope {
    id: root

    required property AppModel model
    required property string conversationID
    // The widest the messages and the composer get, in a column in the middle.
    property real readingWidth: Number.POSITIVE_INFINITY
    // Whether the screen takes the keyboard as it is made.
    property bool takesKeyboard: true
    // The conversation's screen, while it exists.
    property ChatBody body: null
    readonly property bool searching: body !== null && body.search.searching

    // The keyboard into the message field, also where the screen was made without it.
    function focusComposer(reason) {
        if (body)
            body.composerView.field.forceActiveFocus(reason)
    }

    function toggleSearch() {
        if (body)
            body.search.toggle()
    }

    Repeater {
        model: [root.conversationID]

        Item {
            required property string modelData

            width: root.width
            height: root.height

            ChatBody {
                id: body
                anchors.fill: parent
                model: root.model
                conversationID: parent.modelData
                readingWidth: root.readingWidth
                takesKeyboard: root.takesKeyboard
                Component.onCompleted: root.body = body
                Component.onDestruction: if (root.body === body) root.body = null
            }
        }
    }
}
