import QtQuick
import QtQuick.Shapes
import Quillo

// One of the program's own symbols in one colour; decorative, so hidden from assistive
// technology (the control around it carries the label).
Item {
    id: root

    property string name
    property color color: Colors.text
    property real size: 16

    readonly property real strokeWidth: Symbols.strokeWidth(name)

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Shape {
        width: Symbols.gridSize
        height: Symbols.gridSize
        scale: Math.min(root.width, root.height) / Symbols.gridSize
        transformOrigin: Item.TopLeft
        x: (root.width - Math.min(root.width, root.height)) / 2
        y: (root.height - Math.min(root.width, root.height)) / 2
        antialiasing: true

        ShapePath {
            fillColor: root.strokeWidth > 0 ? "transparent" : root.color
            fillRule: ShapePath.OddEvenFill
            strokeColor: root.strokeWidth > 0 ? root.color : "transparent"
            strokeWidth: root.strokeWidth > 0 ? root.strokeWidth : -1
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin

            PathSvg { path: Symbols.path(root.name) }
        }
    }
}
