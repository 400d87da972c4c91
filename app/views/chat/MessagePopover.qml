import QtQuick
import QtQuick.Controls
import Quillo

// A card over the messages, on an item of theirs (its parent): just above the item where
// the list has room for the whole card, else just below it, else where there is more
// room. It may cover messages, never what stands around them: the header, the search bar
// and the composer. Its height is its content's; while it stands beside its item, an
// arrow on its edge points at the item's middle.
Popup {
    id: popover

    // The message list it stands over.
    required property Item messageList
    // Between the card's edge and its item.
    property real gap: 1
    // Where the card would start across, from its item's left edge; kept inside the list.
    property real wantedX: 0

    // Kept from the edges of where messages are seen.
    readonly property real margin: 8
    // The item's place in the list, read again as the list scrolls.
    readonly property point itemAt: {
        messageList.view.contentY
        messageList.height
        return parent ? parent.mapToItem(messageList, 0, 0) : Qt.point(0, 0)
    }
    readonly property real itemHeight: parent ? parent.height : 0
    readonly property real areaTop: margin
    readonly property real areaBottom: messageList.height - messageList.bottomInset - margin
    readonly property real roomAbove: itemAt.y - gap - areaTop
    readonly property real roomBelow: areaBottom - itemAt.y - itemHeight - gap
    readonly property bool below: roomAbove < height && (roomBelow >= height || roomBelow > roomAbove)
    // Beside its item, not over it: there was room on the side it took.
    readonly property bool beside: (below ? roomBelow : roomAbove) >= height
    // The arrow points at the item's middle, short of the card's corners.
    readonly property real arrowX: Math.max(18, Math.min(width - 18, (parent ? parent.width : 0) / 2 - x))

    x: Math.max(margin, Math.min(messageList.width - margin - width, itemAt.x + wantedX)) - itemAt.x
    y: Math.max(areaTop, Math.min(areaBottom - height,
                                  below ? itemAt.y + itemHeight + gap : itemAt.y - gap - height)) - itemAt.y

    background: PopupBackground {
        // Half of it sticks out of the card's edge by the item; the card's inside covers
        // the rest of its border.
        Rectangle {
            objectName: "popoverArrow"
            visible: popover.beside
            width: 10
            height: 10
            rotation: 45
            x: popover.arrowX - width / 2
            y: popover.below ? -height / 2 + 1 : parent.height - height / 2 - 1
            color: parent.color
            border.width: 1
            border.color: Colors.separator
        }
        Rectangle {
            visible: popover.beside
            x: popover.arrowX - 8
            y: popover.below ? 1 : parent.height - 9
            width: 16
            height: 8
            color: parent.color
        }
    }
}
