import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Fusion as Fusion

// Fusion's scroll bar, there only while the content does not fit: over content that
// fits it is out of sight, and out of the accessibility tree, where a screen reader
// would meet a nameless bar that scrolls nothing. It is in the tree only while it is
// drawn (Fusion fades it out when the content rests), and never takes the keyboard.
Fusion.ScrollBar {
    visible: policy !== T.ScrollBar.AlwaysOff && size < 1.0
    Accessible.ignored: !visible || contentItem.opacity === 0
    Accessible.focusable: false
}
