import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The sheet that picks people for a new group, or for an existing one.
Sheet {
    id: sheet

    required property AppModel model
    property int mode: GroupEditorController.Create
    property string conversationID

    contentWidth: 460
    contentHeight: mode === GroupEditorController.Create ? 560 : 500
    defaultEnabled: editor.canSubmit
    onDefaultAction: editor.submit()

    title: editor.title

    GroupEditorController {
        id: editor
        model: sheet.model
        mode: sheet.mode
        conversationID: sheet.conversationID
        onFinished: sheet.close()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14

        Text {
            text: sheet.title
            color: Colors.text
            textFormat: Text.PlainText
            font.pixelSize: Typography.title2
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        InputField {
            objectName: "groupEditorName"
            Layout.fillWidth: true
            visible: sheet.mode === GroupEditorController.Create
            focus: visible
            text: editor.name
            placeholderText: "Nome del gruppo, per esempio «Cantiere via Roma»"
            selectByMouse: true
            Accessible.name: "Nome del gruppo"
            onTextEdited: editor.name = text
        }
        Label {
            Layout.fillWidth: true
            visible: sheet.mode === GroupEditorController.Create
            text: "Scegli colleghi e clienti, anche di aziende diverse. I clienti vedranno i nomi degli altri membri, non le loro email."
            font.pixelSize: Typography.callout
            color: Colors.secondaryText
            wrapMode: Text.Wrap
        }
        SearchField {
            id: search
            objectName: "groupEditorSearch"
            Layout.fillWidth: true
            focus: sheet.mode !== GroupEditorController.Create
            placeholderText: "Cerca persone o aziende"
            onTextChanged: editor.search = text
            // Down goes on into the list, on its first person, as in the sidebar.
            Keys.onDownPressed: {
                if (list.count === 0)
                    return
                list.currentIndex = 0
                list.positionViewAtBeginning()
                KeyboardUse.giveFocus(list.currentItem)
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 260
            radius: 8
            color: Colors.surface
            border.width: 1
            border.color: Colors.separator

            ListView {
                id: list
                anchors.fill: parent
                // Room inside the border for a row's focus ring.
                readonly property real inset: 5
                leftMargin: inset
                rightMargin: inset
                topMargin: inset
                bottomMargin: inset
                clip: true
                model: editor.candidates
                boundsBehavior: Flickable.StopAtBounds
                Accessible.role: Accessible.List
                Accessible.name: "Persone"
                ScrollBar.vertical: ScrollBar {}

                // Up and Down move the keyboard from person to person, the ring with it;
                // Up from the first goes back to the search.
                onCurrentIndexChanged: if (activeFocus) KeyboardUse.giveFocus(currentItem)
                Keys.onUpPressed: event => {
                    if (currentIndex <= 0)
                        KeyboardUse.giveFocus(search)
                    else
                        event.accepted = false
                }

                delegate: CandidateRow {
                    required property int index

                    width: ListView.view.width - 2 * list.inset
                    origin: sheet.model.server
                    onClicked: editor.toggle(userID)
                    // Reached with Tab too: the arrows go on from here.
                    onActiveFocusChanged: if (activeFocus) list.currentIndex = index
                }
            }
            ContentUnavailable {
                anchors.centerIn: parent
                visible: list.count === 0
                symbol: "person.2.slash"
                title: "Nessuno da aggiungere"
            }
        }
        ErrorText {
            Layout.fillWidth: true
            text: editor.error
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                text: editor.countText
                textFormat: Text.PlainText
                color: Colors.secondaryText
            }
            Item { Layout.fillWidth: true }
            AppButton {
                text: "Annulla"
                onClicked: sheet.close()
            }
            AppButton {
                objectName: "groupEditorSubmit"
                text: editor.submitLabel
                highlighted: true
                enabled: editor.canSubmit
                busy: editor.working
                Accessible.description: editor.error
                onClicked: editor.submit()
            }
        }
    }
}
