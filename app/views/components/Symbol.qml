import QtQuick
import Quillo

// One of the program's own symbols in one colour; decorative, so hidden from assistive
// technology (the control around it carries the label).
SymbolItem {
    property real size: 16

    color: Colors.text
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true
}
