import QtQuick
import Quillo

// The window's primary menu on a screen without a bar (sign-in, connecting, upgrade):
// at the top of the trailing edge, as the workspace's header has it, with the commands
// that apply before anyone is known: the settings and quitting. Declared first, it
// comes first to the keyboard, as what sits at the top of the window does.
PrimaryMenuButton {
    anchors.top: parent.top
    anchors.right: parent.right
    // Centred in a bar as high as the workspace's, as far from the edge.
    anchors.topMargin: (52 - height) / 2
    anchors.rightMargin: 8
    // Over the screen's own content, which may fill the window.
    z: 1
    offersNew: false
}
