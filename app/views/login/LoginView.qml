import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The screen while nobody is signed in: one form to sign in, to request a client
// account or to redeem an invitation, with the server address and the demonstrations
// folded away below it. Made anew, empty, each time it is shown.
Item {
    id: root

    required property AppModel model
    // The width of every block of the form.
    property real formWidth: 340
    readonly property real padding: 16

    LoginController {
        id: form
        model: root.model
    }

    // Scrolls the least that shows the part of the page from `top` to `bottom`, its top
    // first when it is taller than the window.
    function reveal(top, bottom) {
        if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(page.height - scroller.height, bottom - scroller.height)
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top)
    }

    // A field that takes the focus below or above what the window shows scrolls into view.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.activeFocusItem
            let ancestor = item
            while (ancestor && ancestor !== page)
                ancestor = ancestor.parent
            if (!ancestor)
                return
            const top = item.mapToItem(page, 0, 0).y - 16
            root.reveal(top, top + item.height + 32)
            // The field a failed check points at gives way to the failure itself.
            if (root.failureMovesFocus)
                root.revealFailure()
            else
                root.revealsFailure = false
        }
    }
    // A failure shows its message and the button, also once the page has made room for
    // the message, until the user scrolls, types or moves on.
    property bool revealsFailure: false
    property bool failureMovesFocus: false
    function revealFailure() {
        if (!revealsFailure)
            return
        // Measured from the button: the message above it may not be laid out yet.
        const buttonTop = submit.mapToItem(page, 0, 0).y
        reveal(buttonTop - column.spacing - errorText.implicitHeight - 16, buttonTop + submit.height + 16)
    }
    Connections {
        target: form
        function onErrorMessageChanged() {
            root.revealsFailure = form.errorMessage.length > 0
            root.revealFailure()
            // A failed check moves the focus right after it sets its message.
            root.failureMovesFocus = root.revealsFailure
            Qt.callLater(() => root.failureMovesFocus = false)
        }
        function onFormChanged() { root.revealsFailure = false }
    }
    Connections {
        target: submit
        function onYChanged() { root.revealFailure() }
    }
    Connections {
        target: scroller
        function onMovementStarted() { root.revealsFailure = false }
    }

    CornerMenuButton {
        model: root.model
    }

    Flickable {
        id: scroller

        objectName: "loginScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Item {
            id: page

            width: scroller.width
            // Room around the form, tight enough that every mode fits the window as it
            // opens (720 high).
            height: Math.max(scroller.height, column.implicitHeight + 2 * root.padding)

            ColumnLayout {
                id: column

                anchors.centerIn: parent
                width: root.formWidth
                spacing: 14

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6

                    AppMark {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 72
                        implicitHeight: 72
                        Accessible.ignored: true
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: "Quillo"
                        color: Colors.text
                        textFormat: Text.PlainText
                        font.pixelSize: 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    ShortText {
                        Layout.fillWidth: true
                        visible: content.length > 0
                        content: form.explanation
                        color: Colors.secondaryText
                        horizontalAlignment: Text.AlignHCenter
                    }
                }

                // What the form does not show yet is made when it shows: the window's
                // first frame waits for what is made before it.
                Loader {
                    Layout.alignment: Qt.AlignHCenter
                    active: form.showsSessionExpired
                    visible: active
                    sourceComponent: RowLayout {
                        objectName: "sessionExpiredNotice"
                        spacing: 6

                        Symbol {
                            name: "clock.badge.exclamationmark"
                            size: 16
                            color: Colors.orange
                        }
                        Label {
                            Layout.maximumWidth: root.formWidth - 22
                            text: "La sessione è scaduta: accedi di nuovo."
                            textFormat: Text.PlainText
                            color: Colors.orangeText
                            wrapMode: Text.Wrap
                        }
                    }
                }

                ModePicker {
                    Layout.fillWidth: true
                    login: form
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Loader {
                        Layout.fillWidth: true
                        active: form.mode === LoginController.Invite
                        visible: active
                        sourceComponent: LoginTextField {
                            login: form
                            field: LoginController.Code
                            label: "Codice di invito"
                            placeholderText: "Codice di invito, per esempio ABCD-EFGH"
                            font.family: "monospace"
                            text: form.code
                            onTextEdited: form.code = text
                            inputMethodHints: Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText
                        }
                    }
                    Loader {
                        Layout.fillWidth: true
                        active: form.mode !== LoginController.SignIn
                        visible: active
                        sourceComponent: LoginTextField {
                            login: form
                            field: LoginController.Name
                            placeholderText: "Nome e cognome"
                            text: form.name
                            onTextEdited: form.name = text
                        }
                    }
                    LoginTextField {
                        Layout.fillWidth: true
                        visible: form.mode !== LoginController.Invite
                        login: form
                        field: LoginController.Email
                        placeholderText: "Email"
                        text: form.email
                        onTextEdited: form.email = text
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    }
                    LoginTextField {
                        Layout.fillWidth: true
                        visible: form.mode === LoginController.SignIn
                        login: form
                        field: LoginController.Password
                        secure: true
                        placeholderText: "Password"
                        text: form.password
                        onTextEdited: form.password = text
                    }
                    Loader {
                        Layout.fillWidth: true
                        active: form.mode === LoginController.Request
                        visible: active
                        sourceComponent: LoginTextField {
                            login: form
                            field: LoginController.Company
                            placeholderText: "Azienda (facoltativa)"
                            text: form.company
                            onTextEdited: form.company = text
                        }
                    }
                    Loader {
                        Layout.fillWidth: true
                        active: form.mode === LoginController.Request
                        visible: active
                        sourceComponent: MessageEditor {
                            login: form
                        }
                    }
                    Loader {
                        Layout.fillWidth: true
                        active: form.mode !== LoginController.SignIn
                        visible: active
                        sourceComponent: LoginTextField {
                            login: form
                            field: LoginController.NewPassword
                            secure: true
                            placeholderText: "Scegli una password (almeno 8 caratteri)"
                            text: form.newPassword
                            onTextEdited: form.newPassword = text
                        }
                    }
                    Loader {
                        Layout.fillWidth: true
                        active: form.mode !== LoginController.SignIn
                        visible: active
                        sourceComponent: LoginTextField {
                            login: form
                            field: LoginController.Confirmation
                            secure: true
                            placeholderText: "Ripeti la password"
                            text: form.confirmation
                            onTextEdited: form.confirmation = text
                        }
                    }
                }

                ErrorText {
                    id: errorText

                    objectName: "errorText"
                    Layout.fillWidth: true
                    text: form.errorMessage
                    label.horizontalAlignment: Text.AlignHCenter
                }

                AppButton {
                    id: submit

                    objectName: "submitButton"
                    Layout.fillWidth: true
                    implicitHeight: 34
                    highlighted: true
                    enabled: form.canSubmit && !form.isWorking
                    text: form.submitTitle
                    font.pixelSize: Typography.body
                    font.weight: Font.DemiBold
                    onClicked: form.submit()

                    contentItem: Item {
                        implicitHeight: label.implicitHeight
                        Text {
                            id: label
                            anchors.fill: parent
                            visible: !form.isWorking
                            text: submit.text
                            textFormat: Text.PlainText
                            font: submit.font
                            color: "white"
                            opacity: submit.enabled ? 1.0 : 0.7
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                        }
                        Loader {
                            anchors.centerIn: parent
                            active: form.isWorking
                            sourceComponent: BusyIndicator {
                                width: 18
                                height: 18
                                palette.dark: "white"
                                Accessible.name: "Invio in corso"
                            }
                        }
                    }
                }

                // The link stands on its own, so the keyboard and assistive technology
                // reach it as they reach the sentence.
                Loader {
                    Layout.fillWidth: true
                    active: form.mode === LoginController.Request
                    visible: active
                    sourceComponent: ColumnLayout {
                        objectName: "privacyNote"
                        spacing: 2

                        Label {
                            Layout.fillWidth: true
                            text: "Inviando la richiesta crei un account cliente."
                            textFormat: Text.PlainText
                            font.pixelSize: Typography.caption
                            color: Colors.secondaryText
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }
                        TextLink {
                            Layout.alignment: Qt.AlignHCenter
                            text: "Informativa sulla privacy"
                            font.pixelSize: Typography.caption
                            onActivated: Links.open(form.privacyURL)
                        }
                    }
                }

                AdvancedOptions {
                    Layout.fillWidth: true
                    login: form
                }
            }
        }
    }
}
