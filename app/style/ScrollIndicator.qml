import QtQuick
import QtQuick.Controls.Fusion as Fusion

// Fusion's scroll indicator, there only while the content does not fit, as the scroll
// bar. It only shows that there is more, which the content itself tells a screen
// reader: it is never in the accessibility tree, where it would be of no kind.
Fusion.ScrollIndicator {
    visible: size < 1.0
    Accessible.ignored: true
}
