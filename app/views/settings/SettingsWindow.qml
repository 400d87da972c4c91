import QtQuick
import QtQuick.Controls
import Quillo

// The settings window, one for the whole program, fixed in width and as tall as its
// tab needs.
ThemedWindow {
    id: window

    required property AppModel model

    objectName: "settings"
    title: "Impostazioni di Quillo"
    width: 480
    height: view.implicitHeight
    minimumWidth: 480
    maximumWidth: 480
    // The limits follow the content, never the window's own height: a window manager
    // keeps a window within the limits it was last given, so limits that follow the
    // window would hold it at its first height.
    minimumHeight: view.implicitHeight
    maximumHeight: view.implicitHeight

    SettingsView {
        id: view
        anchors.fill: parent
        focus: true
        model: window.model
        // Reached only when nothing inside took it: an open list or dialog closes first.
        Keys.onEscapePressed: window.close()
    }
    Shortcut {
        sequence: "Ctrl+W"
        onActivated: window.close()
    }
}
