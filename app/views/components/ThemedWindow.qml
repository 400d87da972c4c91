import QtQuick
import QtQuick.Controls
import Quillo

// A window of the program: its controls draw with the palette of the current
// appearance (the Fusion style keeps a light one of its own otherwise).
ApplicationWindow {
    color: Colors.window

    palette.window: Colors.window
    palette.windowText: Colors.text
    palette.base: Colors.textBackground
    palette.alternateBase: Colors.controlBackground
    palette.text: Colors.text
    palette.placeholderText: Colors.secondaryText
    palette.button: Colors.controlBackground
    palette.buttonText: Colors.text
    palette.brightText: Colors.red
    palette.highlight: Colors.accent
    palette.highlightedText: "white"
    palette.link: Colors.link
    palette.linkVisited: Colors.link
    palette.toolTipBase: Colors.controlBackground
    palette.toolTipText: Colors.text
    palette.light: Qt.lighter(Colors.controlBackground, 1.1)
    palette.midlight: Colors.separator
    palette.mid: Colors.separator
    palette.dark: Qt.darker(Colors.separator, 1.2)
    palette.shadow: Theme.dark ? "#a0000000" : "#3c000000"
    palette.disabled.windowText: Colors.secondaryText
    palette.disabled.text: Colors.secondaryText
    palette.disabled.buttonText: Colors.secondaryText
    palette.disabled.highlight: Colors.gray
}
