import QtQuick
import QtQuick.Controls
import Quillo

// Who is writing now: three pulsing dots and the first names.
Row {
    id: root

    // "Anna sta scrivendo…"
    property string text

    topPadding: 6
    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: notice.text

    TypingDots {
        anchors.verticalCenter: parent.verticalCenter
    }
    Label {
        id: notice
        objectName: "typingNotice"
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: Typography.caption
        color: Colors.secondaryText
        Accessible.ignored: true
    }
}
