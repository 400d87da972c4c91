import QtQuick
import Quillo

// One row of the message list: a day separator, the unread divider or a message.
Item {
    id: row

    required property int index
    required property string key
    required property int kind
    required property string dayLabel
    required property string unreadText
    required property string clientID
    // Seqs are 64-bit: a double holds them whole, an int would cut them.
    required property double seq
    required property string text
    required property string richText
    required property string authorName
    required property bool isMine
    required property bool showsAuthor
    required property bool continues
    required property int delivery
    required property string failure
    required property bool hasQuote
    required property double quoteSeq
    required property string quoteText
    required property bool quoteDeleted
    required property string quoteAuthor
    required property bool reservesAvatar
    required property string avatarName
    required property string avatarSeed
    required property string avatarPhoto
    required property bool hasAvatar
    required property bool isEdited
    required property bool isDeleted
    required property var reactions
    required property string myReaction
    required property bool canChange
    required property string timeLabel
    required property string fullDate

    property AppModel appModel
    property string conversationID
    property string activeKey
    property string flashedKey

    signal replyRequested(string key)
    signal editRequested(string key)
    signal jumpRequested(double seq)

    objectName: "row-" + key
    ListView.onPooled: if (loader.item && loader.item.pool) loader.item.pool()
    ListView.onReused: if (loader.item && loader.item.reuse) loader.item.reuse()
    implicitHeight: loader.implicitHeight
    height: implicitHeight

    // Each piece takes the row's width as it is made, so its text is laid out once for
    // that width rather than first for none.
    Loader {
        id: loader
        sourceComponent: row.kind === TimelineModel.Day ? daySeparator
                       : row.kind === TimelineModel.Unread ? unreadSeparator : bubble
    }
    Component {
        id: daySeparator
        DaySeparator {
            width: row.width
            label: row.dayLabel
        }
    }
    Component {
        id: unreadSeparator
        UnreadSeparator {
            width: row.width
            text: row.unreadText
        }
    }
    Component {
        id: bubble
        MessageBubble {
            width: row.width
            model: row.appModel
            conversationID: row.conversationID
            message: row
            isActive: row.activeKey.length > 0 && row.activeKey === row.key
            isFlashing: row.flashedKey.length > 0 && row.flashedKey === row.key
            onReplyRequested: row.replyRequested(row.key)
            onEditRequested: row.editRequested(row.key)
            onJumpRequested: (seq) => row.jumpRequested(seq)
        }
    }
}
