import QtQuick
import Quillo

// What a modal dialog or sheet lays over the window behind it. On the dark appearance
// it must be deeper to be seen at all.
Rectangle {
    color: Theme.dark ? Qt.rgba(0, 0, 0, 0.55) : Qt.rgba(0, 0, 0, 0.25)
}
