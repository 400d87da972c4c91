import QtQuick
import QtQuick.Controls
import Quillo

// The first message of an account request: several lines, Return starts a new one.
Item {
    id: editor

    required property LoginController login

    implicitHeight: 120

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: Colors.textBackground
        border.width: area.activeFocus ? 2 : 1
        border.color: area.activeFocus ? Colors.accent : Colors.separator
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        anchors.leftMargin: 3
        anchors.rightMargin: 3
        anchors.topMargin: 5
        anchors.bottomMargin: 5

        TextArea {
            id: area
            text: editor.login.text
            onTextChanged: if (text !== editor.login.text) editor.login.text = text
            font.pixelSize: Typography.body
            color: Colors.text
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            selectByMouse: true
            leftPadding: 5
            rightPadding: 5
            topPadding: 0
            bottomPadding: 0
            background: null
            // Shown while it holds no character at all, and said after its name.
            placeholderText: "Di cosa hai bisogno?"
            placeholderTextColor: Qt.rgba(Colors.secondaryText.r, Colors.secondaryText.g, Colors.secondaryText.b,
                                          0.75 * Colors.secondaryText.a)
            Accessible.name: "Messaggio"
            Accessible.description: (editor.login.errorField === LoginController.Text
                                     ? editor.login.errorMessage : "") || placeholderText
            // Tab leaves the editor like any other field.
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            onActiveFocusChanged: if (activeFocus) editor.login.focus = LoginController.Text
        }
    }

    Connections {
        target: editor.login
        function onFocusRequested(requested) {
            if (requested === LoginController.Text && editor.visible)
                area.forceActiveFocus()
        }
    }
}
