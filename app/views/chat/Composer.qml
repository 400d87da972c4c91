import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The strip to write in: the over-limit warning, a failed edit, the reply or edit
// banner, then the field and the send button. Return sends, Alt+Return or
// Shift+Return breaks the line; Tab and Shift+Tab leave the field.
Item {
    id: root

    required property ComposerController controller
    readonly property alias field: field
    // The widest the stack gets, in the middle of the strip.
    property real readingWidth: Number.POSITIVE_INFINITY
    // Whether the new screen takes the keyboard as it is made.
    property bool takesKeyboard: true

    // Shift+Tab in the field.
    signal backtabbed()

    implicitHeight: column.implicitHeight + 20

    // Messages scrolling under the strip fade into the chat's backdrop, from the list's
    // padding above the strip down to the top of its stack, and never show cut around the
    // field or below it. The newest message, at the bottom, stays clear of the fade.
    Rectangle {
        id: ground

        readonly property real fade: 22

        anchors { fill: parent; topMargin: -12 }
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(Colors.backdrop.r, Colors.backdrop.g, Colors.backdrop.b, 0) }
            GradientStop { position: ground.fade / Math.max(ground.fade, ground.height); color: Colors.backdrop }
        }
    }

    Connections {
        target: root.controller
        function onFocusRequested() { field.forceActiveFocus() }
        function onTextChanged() { field.show(root.controller.text) }
    }

    ColumnLayout {
        id: column
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 10 }
        width: Math.min(parent.width, root.readingWidth) - 28
        spacing: 6

        // The warnings and the banner are made while they show; an empty loader takes
        // no room in the column.
        Loader {
            Layout.alignment: Qt.AlignRight
            active: root.controller.overLimitText.length > 0
            visible: active
            sourceComponent: ComposerWarning {
                objectName: "overLimit"
                text: root.controller.overLimitText
            }
        }
        Loader {
            Layout.alignment: Qt.AlignRight
            active: root.controller.failure.length > 0
            visible: active
            sourceComponent: ComposerWarning {
                objectName: "editFailure"
                text: root.controller.failure
            }
        }
        Loader {
            Layout.fillWidth: true
            active: root.controller.hasBanner
            visible: active
            sourceComponent: ComposerBanner {
                isEditing: root.controller.isEditing
                title: root.controller.bannerTitle
                text: root.controller.bannerText
                onCancel: root.controller.cancel()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                implicitHeight: Math.min(field.implicitHeight, field.lineHeight * 8) + 18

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
                // Inside the box's padding, so a long draft is cut at the text's edge
                // rather than through a line in the padding.
                ScrollView {
                    id: scroller
                    anchors.fill: parent
                    anchors.topMargin: 9
                    anchors.bottomMargin: 9
                    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                    TextArea {
                        id: field
                        objectName: "composerField"

                        // As the text is laid out, which is taller than the font's own line
                        // spacing: eight of them show eight whole lines.
                        readonly property real lineHeight: contentHeight / Math.max(1, lineCount)

                        placeholderText: root.controller.placeholder
                        placeholderTextColor: Colors.secondaryText
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        font.pixelSize: Typography.body
                        color: Colors.text
                        leftPadding: 14
                        rightPadding: 14
                        topPadding: 0
                        bottomPadding: 0
                        background: null
                        focus: true
                        // What the field is for, and the answered message or what stops
                        // the text from going.
                        Accessible.name: root.controller.fieldName
                        Accessible.description: root.controller.failure || root.controller.overLimitText
                                                || root.controller.fieldDescription
                        // Both ways through the document's own text, which keeps a
                        // no-break space; `text` would make it a plain one.
                        onTextChanged: root.controller.setText(root.controller.typedText(textDocument))
                        function show(text) {
                            if (root.controller.typedText(textDocument) !== text)
                                field.text = text
                        }
                        Component.onCompleted: show(root.controller.text)

                        Keys.onPressed: (event) => {
                            // Tab and Shift+Tab leave the field rather than type a tab.
                            const backward = event.key === Qt.Key_Backtab
                                           || (event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier))
                            if (backward || event.key === Qt.Key_Tab) {
                                if (backward)
                                    root.backtabbed()
                                else
                                    field.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                                event.accepted = true
                                return
                            }
                            const result = root.controller.handleKey(event.key, event.modifiers, field.inputMethodComposing)
                            if (result === ComposerController.LineBreak) {
                                if (field.selectedText.length > 0)
                                    field.remove(field.selectionStart, field.selectionEnd)
                                field.insert(field.cursorPosition, "\n")
                            }
                            event.accepted = result !== ComposerController.Ignored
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
    onHostWindowChanged: if (hostWindow && takesKeyboard) field.forceActiveFocus()
    Component.onCompleted: if (takesKeyboard) field.forceActiveFocus()
}
