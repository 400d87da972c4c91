import QtQuick
import QtQuick.Templates as T
import Quillo

// A hairline between groups of a menu's commands.
T.MenuSeparator {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    leftPadding: 6
    rightPadding: 6
    topPadding: 4
    bottomPadding: 4

    contentItem: Rectangle {
        implicitWidth: 170
        implicitHeight: 1
        color: Colors.separator
    }
}
