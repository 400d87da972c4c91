import QtQuick
import Quillo

// The translucent ground of a floating element: the window colour, so the backdrop
// shows faintly through.
Rectangle {
    color: Qt.rgba(Colors.window.r, Colors.window.g, Colors.window.b, 0.9)
}
