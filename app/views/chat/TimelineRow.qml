import QtQuick
import Quillo

// One row of the message list: a day separator, the unread divider or a message. The
// row's data is read from `model` where a piece uses it, so what a row does not show is
// never fetched. A focus scope: the list's current row holds the keyboard focus in its
// message.
FocusScope {
    id: row

    required property int index
    required property string key
    required property int kind
    // The row's roles, as the timeline model names them.
    required property var model

    property Item messageList

    readonly property Item bubble: kind === TimelineModel.Message ? loader.item : null

    objectName: "row-" + key
    // The view only stops painting a row it keeps for reuse: hidden, the row is not
    // read to assistive technology as a second copy of the message it showed.
    ListView.onPooled: {
        visible = false
        if (bubble)
            bubble.pool()
    }
    ListView.onReused: {
        visible = true
        if (bubble)
            bubble.reuse()
    }
    implicitHeight: loader.implicitHeight
    height: implicitHeight

    // Each piece takes the row's width as it is made, so its text is laid out once for
    // that width rather than first for none.
    Loader {
        id: loader
        focus: true
        sourceComponent: row.kind === TimelineModel.Day ? daySeparator
                       : row.kind === TimelineModel.Unread ? unreadSeparator : messageBubble
    }
    Component {
        id: daySeparator
        DaySeparator {
            width: row.width
            label: row.model.dayLabel
        }
    }
    Component {
        id: unreadSeparator
        UnreadSeparator {
            x: row.messageList.besideReading
            width: row.width - 2 * x
            text: row.model.unreadText
        }
    }
    Component {
        id: messageBubble
        MessageBubble {
            width: row.width
            focus: true
            list: row.messageList
            key: row.key
            message: row.model
        }
    }
}
