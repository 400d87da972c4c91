import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Fusion.impl

// Fusion's spinner, with its padding in proportion to its size: a fixed 6 px left the
// small ones of the banner and the message rows a dot rather than a ring. Assistive
// technology reads it as a busy progress bar named by what is under way, there only
// while it runs.
T.BusyIndicator {
    id: control

    Accessible.name: "Caricamento"
    Accessible.ignored: !visible || !running

    // Fusion's 28 with its 6 on each side; a fixed size, since the padding follows the
    // size the control is given.
    implicitWidth: 40
    implicitHeight: 40

    padding: Math.round(Math.min(width, height) * 0.15)

    contentItem: BusyIndicatorImpl {
        implicitWidth: 28
        implicitHeight: 28
        color: control.palette.text

        running: control.running
        opacity: control.running ? 1 : 0
        Behavior on opacity { OpacityAnimator { duration: 250 } }

        RotationAnimator on rotation {
            running: control.running || control.contentItem.visible
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
