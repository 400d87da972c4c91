import QtQuick
import Quillo

// Three dots whose highlight steps along every 0.35 s, in time with the wall clock.
Item {
    id: root

    // Seconds from 1970 to 2001, the clock the phase counts from.
    readonly property real epochOffset: 978307200
    property int phase: 0

    implicitWidth: dots.implicitWidth + 20
    implicitHeight: dots.implicitHeight + 16
    Accessible.ignored: true

    function tick() {
        phase = Math.floor((Date.now() / 1000 - epochOffset) / 0.35) % 3
    }

    Timer {
        interval: 350
        running: root.visible
        repeat: true
        triggeredOnStart: true
        onTriggered: root.tick()
    }
    BubbleBackground {
        anchors.fill: parent
        isMine: false
        cutsCorner: true
        radius: 14
        cut: 7
        color: Colors.surface
    }
    Row {
        id: dots
        anchors.centerIn: parent
        spacing: 3

        Repeater {
            model: 3

            Rectangle {
                required property int index
                width: 5
                height: 5
                radius: 2.5
                color: Colors.secondaryText
                opacity: index === root.phase ? 0.9 : 0.3
            }
        }
    }
}
