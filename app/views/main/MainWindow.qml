import QtQuick
import QtQuick.Controls
import Quillo

// The main window: its commands, on their shortcuts from every screen, and the one
// screen the root view chooses. The screens' primary menus show the commands.
ThemedWindow {
    id: window

    required property AppModel model
    readonly property alias commands: commands

    objectName: "main"
    title: rootView.title
    width: 1100
    height: 720
    minimumWidth: 720
    minimumHeight: 520

    WindowCommands {
        id: commands
        model: window.model
    }

    RootView {
        id: rootView
        anchors.fill: parent
        model: window.model
    }
}
