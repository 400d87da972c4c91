import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The strip to write in: the over-limit warning, a failed edit, the reply or edit
// banner, then the field and the send button. Return sends, Alt+Return or
// Shift+Return breaks the line.
Item {
    id: root

    required property ComposerController controller
    readonly property alias field: field

    implicitHeight: column.implicitHeight + 20

    Connections {
        target: root.controller
        function onFocusRequested() { field.forceActiveFocus() }
    }

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 14; rightMargin: 14; bottomMargin: 10 }
        spacing: 6

        Label {
            objectName: "overLimit"
            Layout.alignment: Qt.AlignRight
            visible: text.length > 0
            text: root.controller.overLimitText
            textFormat: Text.PlainText
            font.pixelSize: Typography.caption
            color: Colors.redText
            leftPadding: 6
            rightPadding: 6
            background: GlassBackground { radius: 6 }
        }
        Label {
            objectName: "editFailure"
            Layout.alignment: Qt.AlignRight
            visible: text.length > 0
            text: root.controller.failure
            textFormat: Text.PlainText
            font.pixelSize: Typography.caption
            color: Colors.redText
            leftPadding: 6
            rightPadding: 6
            background: GlassBackground { radius: 6 }
        }
        ComposerBanner {
            Layout.fillWidth: true
            visible: root.controller.hasBanner
            isEditing: root.controller.isEditing
            title: root.controller.bannerTitle
            text: root.controller.bannerText
            onCancel: root.controller.cancel()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                implicitHeight: Math.min(field.implicitHeight, field.lineHeight * 8 + 18)

                GlassBackground {
                    anchors.fill: parent
                    radius: 19
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 19
                    color: Colors.textBackground
                    border.width: 1
                    border.color: field.activeFocus ? Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 0.5)
                                                    : Colors.separator
                }
                ScrollView {
                    id: scroller
                    anchors.fill: parent
                    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                    TextArea {
                        id: field
                        objectName: "composerField"

                        readonly property real lineHeight: fontMetrics.lineSpacing

                        text: root.controller.text
                        placeholderText: root.controller.placeholder
                        placeholderTextColor: Colors.secondaryText
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        font.pixelSize: Typography.body
                        color: Colors.text
                        leftPadding: 14
                        rightPadding: 14
                        topPadding: 9
                        bottomPadding: 9
                        background: null
                        focus: true
                        Accessible.name: root.controller.placeholder
                        onTextChanged: root.controller.setText(text)

                        Keys.onPressed: (event) => {
                            const result = root.controller.handleKey(event.key, event.modifiers, field.inputMethodComposing)
                            if (result === ComposerController.LineBreak) {
                                if (field.selectedText.length > 0)
                                    field.remove(field.selectionStart, field.selectionEnd)
                                field.insert(field.cursorPosition, "\n")
                            }
                            event.accepted = result !== ComposerController.Ignored
                        }

                        FontMetrics {
                            id: fontMetrics
                            font: field.font
                        }
                    }
                }
            }
            SendButton {
                objectName: "sendButton"
                Layout.alignment: Qt.AlignBottom
                enabled: root.controller.canSend
                isEditing: root.controller.isEditing
                label: root.controller.sendLabel
                help: root.controller.sendHelp
                onClicked: root.controller.submit()
            }
        }
    }

    // A new screen puts the keyboard in its composer, once it is in a window.
    readonly property var hostWindow: Window.window
    onHostWindowChanged: if (hostWindow) field.forceActiveFocus()
    Component.onCompleted: field.forceActiveFocus()
}
