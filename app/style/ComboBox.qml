import QtQuick
import QtQuick.Templates as T
import Quillo

// A choice among a few: a bordered field with a chevron, opening its list as a menu.
T.ComboBox {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)

    leftPadding: 10 + (!mirrored || !indicator || !indicator.visible ? 0 : indicator.width + spacing)
    rightPadding: 10 + (mirrored || !indicator || !indicator.visible ? 0 : indicator.width + spacing)
    spacing: 6
    hoverEnabled: true
    font.pixelSize: Typography.body
    // Qt announces only the name: the choice shown is said after it.
    Accessible.description: displayText

    // Return and Enter open the list as Space does; Qt's box answers them only in the
    // open list, where they choose. The release that follows leaves the list open.
    property bool openedByReturn: false

    function isPlainReturn(event) {
        return (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
               && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
    }
    Keys.onPressed: event => {
        if (!isPlainReturn(event) || editable || popup.visible)
            return
        popup.open()
        openedByReturn = true
        event.accepted = true
    }
    Keys.onReleased: event => {
        if (!isPlainReturn(event) || !openedByReturn)
            return
        if (!event.isAutoRepeat)
            openedByReturn = false
        event.accepted = true
    }

    // The arrows pass over what cannot be chosen (a divider), on in their direction.
    property int lastHighlightedIndex: -1
    onHighlightedIndexChanged: {
        const option = options.itemAtIndex(highlightedIndex)
        if (option && !option.enabled && lastHighlightedIndex >= 0 && KeyboardUse.active) {
            if (highlightedIndex > lastHighlightedIndex)
                incrementCurrentIndex()
            else
                decrementCurrentIndex()
            return
        }
        lastHighlightedIndex = highlightedIndex
    }

    // The keys stay with the box while its list is open: the option they highlight is
    // the one a screen reader is told has the focus.
    AccessibleFocus {
        item: control.popup.visible ? options.currentItem : null
        holder: control
    }

    delegate: MenuItem {
        width: ListView.view.width
        text: control.textRole ? (Array.isArray(control.model) ? modelData[control.textRole] : model[control.textRole])
                               : modelData
        font.weight: control.currentIndex === index ? Font.DemiBold : Font.Normal
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
    }

    indicator: Symbol {
        x: control.mirrored ? 10 : control.width - width - 10
        y: (control.height - height) / 2
        name: "chevron.down"
        size: 10
        color: Colors.secondaryText
        opacity: control.enabled ? 1 : 0.45
    }

    contentItem: T.TextField {
        text: control.editable ? control.editText : control.displayText
        // Unless typed into, the choice is the box's own: said once, with its name.
        Accessible.ignored: !control.editable

        enabled: control.editable
        autoScroll: control.editable
        readOnly: control.down
        inputMethodHints: control.inputMethodHints
        validator: control.validator
        selectByMouse: control.selectTextByMouse

        font: control.font
        color: Colors.text
        opacity: control.enabled ? 1 : 0.45
        selectionColor: Colors.accent
        selectedTextColor: "white"
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 28
        radius: 7
        color: control.editable ? Colors.textBackground : Colors.controlBackground
        border.width: 1
        border.color: control.editable && control.activeFocus ? Colors.accent : Colors.separator

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Colors.text
            opacity: control.pressed ? 0.1 : (control.hovered && !control.editable ? 0.04 : 0)
        }
        FocusRing {
            control: control
            controlRadius: 7
        }
    }

    popup: T.Popup {
        y: control.height + 4
        width: control.width
        height: Math.min(contentItem.implicitHeight + topPadding + bottomPadding,
                         control.Window.height - topMargin - bottomMargin)
        topMargin: 6
        bottomMargin: 6
        padding: 4

        contentItem: ListView {
            id: options
            clip: true
            implicitHeight: contentHeight
            // The options live in the list only while it is open. Left in a closed list,
            // they were deleted with the box from inside its torn-down tree, which with
            // the accessibility bridge on crashed the program as the window closed.
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            highlightRangeMode: ListView.ApplyRange
            highlightMoveDuration: 0

            T.ScrollBar.vertical: ScrollBar {}
        }

        background: PopupBackground {}

        // The list is named as the box that opens it.
        readonly property PopupTitle spokenTitle: PopupTitle {
            popup: control.popup
            value: control.Accessible.name
        }
    }
}
