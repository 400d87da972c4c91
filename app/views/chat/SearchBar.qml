import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The bar of an open search: the field, the counter or the notice, searching further
// back, stepping between matches and closing. The chat screen's controller holds the
// search; the bar only reports what the user does.
Rectangle {
    id: bar

    required property SearchController controller

    implicitHeight: row.implicitHeight + 16
    color: Colors.window

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Colors.separator
    }

    RowLayout {
        id: row
        anchors { fill: parent; leftMargin: 14; rightMargin: 14; topMargin: 8; bottomMargin: 8 }
        spacing: 8

        Symbol {
            name: "magnifyingglass"
            size: 14
            color: Colors.secondaryText
        }
        TextField {
            id: field
            objectName: "searchField"
            Layout.fillWidth: true
            placeholderText: "Cerca nella chat"
            text: bar.controller.query
            onTextEdited: bar.controller.query = text
            background: null
            leftPadding: 0
            font.pixelSize: Typography.body
            focus: true
            Accessible.name: "Cerca nella chat"
            Keys.onReturnPressed: bar.controller.step(-1)
            Keys.onEnterPressed: bar.controller.step(-1)
            Keys.onEscapePressed: bar.controller.close()
            Component.onCompleted: forceActiveFocus()
        }
        Label {
            objectName: "searchStatus"
            visible: bar.controller.showsStatus
            text: bar.controller.count > 0 ? bar.controller.position + " di " + bar.controller.count
                                           : "Nessun risultato"
            textFormat: Text.PlainText
            font.pixelSize: Typography.callout
            color: Colors.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        LinkButton {
            visible: bar.controller.showsStatus && bar.controller.count === 0 && bar.controller.hasOlder
            text: "Cerca più indietro"
            pixelSize: Typography.callout
            onClicked: bar.controller.loadOlder()
        }
        IconButton {
            symbol: "chevron.up"
            label: "Precedente"
            help: "Precedente (Invio)"
            enabled: bar.controller.count > 0
            onClicked: bar.controller.step(-1)
        }
        IconButton {
            symbol: "chevron.down"
            label: "Successivo"
            enabled: bar.controller.count > 0
            onClicked: bar.controller.step(1)
        }
        LinkButton {
            text: "Fine"
            onClicked: bar.controller.close()
        }
    }
}
