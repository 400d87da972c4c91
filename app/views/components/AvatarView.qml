import QtQuick
import Quillo

// The picture of a person, company or group: the photo when there is one, else the
// initials (or the people symbol for a group named in one word) on the colour the seed
// picks; a green dot marks someone online. The picture stands beside the name it shows
// wherever it is used, so assistive technology reads only the dot.
Item {
    id: root

    property string name
    property string seed
    property real size: 32
    property bool isOnline: false
    property int kind: AvatarKind.Person
    property string photo
    // The chat server, against which photo paths are resolved.
    property url origin

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    AvatarPicture {
        id: picture
        anchors.fill: parent
        name: root.name
        seed: root.seed
        kind: root.kind
        photo: root.photo
        origin: root.origin
    }
    Text {
        anchors.centerIn: parent
        visible: !picture.hasPhoto && !picture.showsGroupSymbol
        text: picture.initials
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: root.size * 0.4
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    Symbol {
        anchors.centerIn: parent
        visible: !picture.hasPhoto && picture.showsGroupSymbol
        name: "person.3.fill"
        size: root.size * 0.5
        color: "white"
    }
    Rectangle {
        id: dot
        visible: root.isOnline
        anchors { right: parent.right; bottom: parent.bottom }
        width: root.size * 0.3
        height: width
        radius: width / 2
        color: Colors.online
        border.color: Colors.window
        border.width: Math.max(1.5, root.size * 0.06)
        Accessible.role: Accessible.StaticText
        Accessible.name: "Online"
        Accessible.ignored: !visible
    }
}
