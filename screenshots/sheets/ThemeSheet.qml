import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

ThemedWindow {
    id: sheet

    required property string photo
    // Every symbol of the program, by name.
    required property var symbols

    width: 920
    height: 900
    visible: true

    component Heading: Label {
        font.pixelSize: Typography.headline
        font.weight: Font.DemiBold
        Layout.topMargin: 8
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        Heading { text: "Avatar" }
        RowLayout {
            spacing: 16
            AvatarView { name: "Giulia Conti"; seed: "u-giulia"; size: 48 }
            AvatarView { name: "Marco"; seed: "u-marco"; size: 48; isOnline: true }
            AvatarView { name: "Anna Bianchi"; seed: "u-anna"; size: 48; photo: sheet.photo; isOnline: true }
            AvatarView { name: "Ferri & Figli"; seed: "c-ferri"; size: 48; kind: AvatarKind.Company }
            AvatarView { name: "Progetto Orvel"; seed: "g-1"; size: 48; kind: AvatarKind.Group }
            AvatarView { name: "Amministrazione"; seed: "g-2"; size: 48; kind: AvatarKind.Group }
            AvatarView { name: "Élise Dubois"; seed: "u-elise"; size: 32 }
            AvatarView { name: ""; seed: ""; size: 32 }
            AvatarView { name: "Luca Neri"; seed: "u-luca"; size: 20; isOnline: true }
        }

        Heading { text: "Spunte" }
        Rectangle {
            Layout.preferredWidth: ticks.implicitWidth + 28
            Layout.preferredHeight: 34
            radius: 10
            color: Colors.myBubble
            RowLayout {
                id: ticks
                anchors.centerIn: parent
                spacing: 18
                Repeater {
                    model: [DeliveryState.Sending, DeliveryState.Sent, DeliveryState.Delivered,
                            DeliveryState.Read, DeliveryState.Failed]
                    RowLayout {
                        required property int modelData
                        spacing: 3
                        Label { text: "10:42"; font.pixelSize: Typography.caption; color: Colors.mySecondary }
                        TicksView { delivery: parent.modelData; color: Colors.mySecondary }
                    }
                }
            }
        }

        Heading { text: "Forme" }
        RowLayout {
            spacing: 18
            ChamferedShape { width: 40; height: 40; cut: 0.26; color: Colors.accent }
            ChamferedShape { width: 100; height: 40; cut: 0.29; color: Colors.accentSoft; borderColor: Colors.accent; borderWidth: 1 }
            BubbleBackground { width: 170; height: 44; isMine: true; cutsCorner: true; radius: 17; cut: 9; color: Colors.myBubble }
            BubbleBackground { width: 170; height: 44; isMine: false; cutsCorner: true; radius: 17; cut: 9; color: Colors.surface; borderColor: Colors.separator; borderWidth: 1 }
            BubbleBackground { width: 120; height: 30; isMine: false; cutsCorner: false; radius: 17; cut: 9; color: Colors.surface }
        }

        Heading { text: "Testi" }
        RowLayout {
            spacing: 8
            Repeater {
                // Each background with the texts the screens write on it.
                model: [
                    { name: "window", texts: ["text", "secondaryText", "tertiaryText", "accentText", "redText", "orangeText", "onlineText"] },
                    { name: "sidebar", texts: ["text", "secondaryText", "tertiaryText", "accentText"] },
                    { name: "backdrop", texts: ["text", "secondaryText", "tertiaryText", "link", "redText"] },
                    { name: "surface", texts: ["text", "secondaryText", "accentText", "link", "redText", "orangeText"] },
                    { name: "myBubble", texts: ["text", "mySecondary", "accentText", "link"] },
                    { name: "controlBackground", texts: ["text", "secondaryText", "accentText", "redText"] },
                    { name: "accentSoft", texts: ["text", "secondaryText", "tertiaryText", "accentText", "redText"] },
                    { name: "banner", texts: ["text", "bannerLink"] },
                ]
                Rectangle {
                    required property var modelData
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 100
                    implicitHeight: swatch.implicitHeight + 12
                    radius: 6
                    color: Colors[modelData.name]
                    border.width: 1
                    border.color: Colors.separator
                    Column {
                        id: swatch
                        x: 6
                        y: 6
                        Repeater {
                            model: parent.parent.modelData.texts
                            Text {
                                required property string modelData
                                text: modelData
                                textFormat: Text.PlainText
                                font.pixelSize: Typography.caption
                                color: Colors[modelData]
                            }
                        }
                    }
                }
            }
        }

        Heading { text: "Simboli" }
        Flow {
            Layout.fillWidth: true
            spacing: 14
            Repeater {
                model: sheet.symbols
                Column {
                    required property string modelData
                    width: 64
                    spacing: 3
                    Symbol { anchors.horizontalCenter: parent.horizontalCenter; name: parent.modelData; size: 24 }
                    Label {
                        width: parent.width
                        text: parent.modelData
                        font.pixelSize: Typography.caption2
                        color: Colors.secondaryText
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideMiddle
                    }
                }
            }
        }

        Heading { text: "Sfondo della chat e pulsanti" }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ChatBackdrop {
                anchors.fill: parent
            }
            RowLayout {
                anchors.centerIn: parent
                spacing: 14
                AppButton {
                    id: focused
                    text: "Demo come staff"
                }
                AppButton { text: "Invia"; highlighted: true }
                LinkButton { text: "Riprova ora" }
                IconButton { symbol: "magnifyingglass"; label: "Cerca nella chat (Ctrl+F)" }
                IconButton { symbol: "xmark"; label: "Chiudi" }
                SegmentedControl { implicitWidth: 200; labels: ["Tutte", "Da leggere"] }
            }
        }
    }

    // The ring keyboard focus draws.
    Component.onCompleted: focused.forceActiveFocus(Qt.TabFocusReason)
}
