import QtQuick
import Quillo

// The one screen of the main window, chosen from the session's phase and user. Each
// screen is made anew when it is entered, so the one left takes its state with it.
// Screens are loaded by address: only the one shown, and the types it uses, are read
// before the window's first frame, not every screen of the program.
Item {
    id: root

    required property AppModel model

    readonly property url screenFile: ViewFiles.screen(root.model.screen)
    // The window's title follows the screen shown: a screen that names what it shows
    // says so in its `windowTitle`; every other is "Quillo", however it was left.
    readonly property string title: screen.item && screen.item.windowTitle ? screen.item.windowTitle : "Quillo"

    // Once per screen: the file changes as the model arrives, before the view is
    // complete, and a second load would build the first screen twice.
    function show() {
        if (screen.source.toString() !== root.screenFile.toString())
            screen.setSource(root.screenFile, { model: root.model })
    }

    onScreenFileChanged: show()
    Component.onCompleted: show()

    Loader {
        id: screen
        anchors.fill: parent
        focus: true
    }
}
