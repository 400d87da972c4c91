import QtQuick
import QtQuick.Controls.Fusion as Fusion

// Fusion's scroll indicator, there only while the content does not fit, as the scroll
// bar.
Fusion.ScrollIndicator {
    visible: size < 1.0
    Accessible.ignored: !visible
}
