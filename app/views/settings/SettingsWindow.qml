import QtQuick
import QtQuick.Controls
import Quillo

// The settings window, one for the whole program, fixed in width and as tall as its
// tab needs; on a screen shorter than that, the tab scrolls.
ThemedWindow {
    id: window

    required property AppModel model

    // The work area holds the window's title bar as well.
    readonly property int titleBarRoom: 40
    // The limits follow the content, never the window's own height: a window manager
    // keeps a window within the limits it was last given, so limits that follow the
    // window would hold it at its first height.
    readonly property real fittingHeight: Math.min(view.implicitHeight, Screen.desktopAvailableHeight - titleBarRoom)

    objectName: "settings"
    title: "Impostazioni di Quillo"
    width: 480
    height: fittingHeight
    minimumWidth: 480
    maximumWidth: 480
    minimumHeight: fittingHeight
    maximumHeight: fittingHeight

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: view.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        SettingsView {
            id: view
            width: scroller.width
            height: implicitHeight
            focus: true
            model: window.model
            // Reached only when nothing inside took it: an open list or dialog closes first.
            Keys.onEscapePressed: window.close()
        }
    }
    Shortcut {
        sequence: "Ctrl+W"
        onActivated: window.close()
    }
}
