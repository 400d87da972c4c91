import QtQuick
import QtQuick.Templates as T
import Quillo

// A context or drop-down menu: a rounded card, its items inset from the edge.
T.Menu {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    margins: 6
    padding: 4
    overlap: 4
    // As a desktop's menu, an open menu holds the pointer: the window under it shows no
    // hover and no tooltip, and a click outside only closes it. A submenu leaves the
    // pointer to its menu, which the pointer goes back to.
    modal: !(parent && parent.subMenu === control)

    // As wide as its widest command, within reason; longer ones are cut with an ellipsis.
    contentWidth: {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (item && item.visible)
                widest = Math.max(widest, item.implicitWidth)
        }
        return Math.min(widest, 360)
    }

    delegate: MenuItem {}

    // Highlights the first command that can run, as a menu opened from the keyboard
    // starts on desktops: Return runs it, Down goes on to the next. Call it once open.
    function highlightFirst() {
        for (let index = 0; index < count; ++index) {
            const item = itemAt(index)
            if (item && item.visible && item.enabled && item.activeFocusOnTab) {
                currentIndex = index
                return
            }
        }
    }

    // Not among the children, which are the content's.
    readonly property PopupTitle spokenTitle: PopupTitle {
        popup: control
    }

    contentItem: ListView {
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height
                                   : false
        clip: true
        currentIndex: control.currentIndex

        T.ScrollIndicator.vertical: ScrollIndicator {}
    }

    background: PopupBackground {
        implicitWidth: 200
    }

    // A menu dims nothing: the window stays as it was behind it.
    T.Overlay.modal: Item {}
    T.Overlay.modeless: Item {}
}
