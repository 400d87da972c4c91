import QtQuick
import QtQuick.Controls
import Quillo

// The main window: the menu commands and the one screen the root view chooses.
ThemedWindow {
    id: window

    required property AppModel model

    objectName: "main"
    title: "Quillo"
    width: 1100
    height: 720
    minimumWidth: 720
    minimumHeight: 520

    menuBar: MainMenuBar {
        model: window.model
    }

    RootView {
        anchors.fill: parent
        model: window.model
    }
}
