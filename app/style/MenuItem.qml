import QtQuick
import QtQuick.Templates as T
import Quillo

// One command of a menu. Its text is drawn as written, never as markup, since it may
// hold a name. `destructive` writes a command that removes or ends something in red;
// `shortcutText` (by default its action's shortcut, when written as text) stands at the
// trailing end, as desktop menus show them.
T.MenuItem {
    id: control

    property bool destructive: false
    property string shortcutText: action && typeof action.shortcut === "string" ? action.shortcut : ""

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)

    leftPadding: 10 + (checkable ? 20 : 0)
    rightPadding: 10 + (subMenu ? 16 : 0)
    topPadding: 5
    bottomPadding: 5
    spacing: 24
    font.pixelSize: Typography.body
    // Up and Down pass over a command its menu hides.
    focusPolicy: visible ? Qt.TabFocus : Qt.NoFocus
    Accessible.name: text
    // Qt Quick has no word for a command that opens a submenu.
    Accessible.description: subMenu ? "Sottomenu" : ""

    contentItem: Item {
        implicitWidth: title.implicitWidth + (shortcut.visible ? control.spacing + shortcut.implicitWidth : 0)
        implicitHeight: title.implicitHeight
        opacity: control.enabled ? 1 : 0.45

        Text {
            id: title
            anchors.left: parent.left
            anchors.right: shortcut.visible ? shortcut.left : parent.right
            anchors.rightMargin: shortcut.visible ? control.spacing : 0
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.destructive ? Colors.redText : Colors.text
            elide: Text.ElideRight
        }
        Text {
            id: shortcut
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: control.shortcutText.length > 0
            text: control.shortcutText
            textFormat: Text.PlainText
            font: control.font
            color: Colors.secondaryText
        }
    }

    indicator: Symbol {
        x: control.mirrored ? control.width - width - 10 : 10
        y: (control.height - height) / 2
        visible: control.checkable && control.checked
        name: "checkmark"
        size: 12
        color: control.destructive ? Colors.redText : Colors.text
    }

    arrow: Symbol {
        x: control.mirrored ? 8 : control.width - width - 8
        y: (control.height - height) / 2
        visible: control.subMenu
        name: "chevron.down"
        rotation: control.mirrored ? 90 : -90
        size: 10
        color: Colors.secondaryText
    }

    background: Rectangle {
        implicitWidth: 180
        implicitHeight: 26
        radius: 5
        color: Colors.accentSoft
        visible: control.enabled && (control.highlighted || control.down)
    }
}
