import QtQuick
import QtQuick.Controls
import Quillo

// A message's context menu, made for one opening: only the items its state allows,
// in their fixed order (`entries`, from MessageActions.menuFor), and after "Copia il
// testo" the message's links, to open or copy without the pointer: one link's own two
// items, or a submenu each of several.
Menu {
    id: root

    property var entries: []
    property var emojis: []
    property string myReaction
    // The message's links, as the timeline model gives them.
    property var links: []

    signal react(string emoji)
    signal reply()
    signal copy()
    signal openLink(url url)
    // The link as the message writes it.
    signal copyLink(string text)
    signal edit()
    signal info()
    signal deleteForEveryone()
    signal retry()
    signal discard()

    title: "Menu del messaggio"

    function has(entry) {
        return entries ? entries.indexOf(entry) >= 0 : false
    }

    Menu {
        id: reactions
        title: "Reagisci"

        Repeater {
            model: root.emojis

            MenuItem {
                id: reaction

                required property string modelData

                text: modelData === root.myReaction ? modelData + "  (togli)" : modelData
                onTriggered: root.react(modelData)

                // The emoji in colour, the words in the menu's own font.
                contentItem: Row {
                    spacing: 6

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: reaction.modelData
                        textFormat: Text.PlainText
                        font.family: Typography.emojiFamily
                        font.pixelSize: Typography.quickReaction
                        color: Colors.text
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: reaction.modelData === root.myReaction
                        text: "(togli)"
                        font: reaction.font
                        color: Colors.text
                    }
                }
            }
        }
    }
    MenuItem {
        visible: root.has("reply")
        height: visible ? implicitHeight : 0
        text: "Rispondi"
        onTriggered: root.reply()
    }
    MenuItem {
        visible: root.has("copy")
        height: visible ? implicitHeight : 0
        text: "Copia il testo"
        onTriggered: root.copy()
    }
    MenuItem {
        id: openLink
        text: "Apri il link"
        onTriggered: root.openLink(root.links[0].url)
    }
    MenuItem {
        id: copyLink
        text: "Copia il link"
        onTriggered: root.copyLink(root.links[0].text)
    }
    Menu {
        id: openLinks
        title: "Apri il link"

        Repeater {
            model: root.links

            MenuItem {
                required property var modelData
                text: modelData.text
                onTriggered: root.openLink(modelData.url)
            }
        }
    }
    Menu {
        id: copyLinks
        title: "Copia il link"

        Repeater {
            model: root.links

            MenuItem {
                required property var modelData
                text: modelData.text
                onTriggered: root.copyLink(modelData.text)
            }
        }
    }
    MenuItem {
        visible: root.has("edit")
        height: visible ? implicitHeight : 0
        text: "Modifica"
        onTriggered: root.edit()
    }
    MenuItem {
        visible: root.has("info")
        height: visible ? implicitHeight : 0
        text: "Info messaggio…"
        onTriggered: root.info()
    }
    MenuSeparator {
        visible: root.has("delete")
        height: visible ? implicitHeight : 0
    }
    MenuItem {
        visible: root.has("delete")
        height: visible ? implicitHeight : 0
        text: "Elimina per tutti…"
        destructive: true
        onTriggered: root.deleteForEveryone()
    }
    MenuSeparator {
        visible: root.has("retry")
        height: visible ? implicitHeight : 0
    }
    MenuItem {
        visible: root.has("retry")
        height: visible ? implicitHeight : 0
        text: "Riprova a inviare"
        onTriggered: root.retry()
    }
    MenuItem {
        visible: root.has("discard")
        height: visible ? implicitHeight : 0
        text: "Elimina"
        destructive: true
        onTriggered: root.discard()
    }

    Component.onCompleted: {
        // The submenu exists only for a stored message that is not deleted.
        if (!has("react"))
            removeMenu(reactions)
        if (links.length !== 1) {
            removeItem(openLink)
            removeItem(copyLink)
        }
        if (links.length < 2) {
            removeMenu(openLinks)
            removeMenu(copyLinks)
        }
    }
}
