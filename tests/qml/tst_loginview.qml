import QtQuick
import QtTest
import Quillo
import QuilloTest

// The sign-in screen as the user meets it: its three modes, the keyboard focus, the
// message placeholder, the notice of an expired session and the advanced options.
GuardedTestCase {
    id: testCase

    name: "LoginView"
    when: windowShown
    // The views are made inside it.
    visible: true
    width: 900
    height: 1000

    readonly property var fieldNames: ["Email", "Password", "Codice di invito",
        "Nome e cognome", "Azienda (facoltativa)", "Messaggio", "Scegli una password (almeno 8 caratteri)",
        "Ripeti la password"]

    ModelFixture { id: fixture }
    ViewSearch { id: search }
    Component {
        id: loginComponent
        LoginView { anchors.fill: parent }
    }

    Component {
        id: shortComponent
        LoginView { width: 900; height: 400 }
    }
    // The main window as it opens.
    Component {
        id: openingComponent
        LoginView { width: 1100; height: 720 }
    }

    function prepare() { fixture.start() }

    function makeView() {
        const view = createTemporaryObject(loginComponent, testCase, { model: fixture.model })
        waitForRendering(view)
        return view
    }

    function field(view, name) { return search.accessible(view, name) }

    function type(text) {
        for (const character of text)
            keyClick(character)
    }

    function chooseMode(view, label) {
        const picker = search.accessible(view, "Modalità")
        mouseClick(search.accessible(picker, label))
        waitForRendering(view)
    }

    function test_modes_data() {
        return [
            { tag: "sign in", segment: "Accedi", button: "Accedi", explanation: "", privacy: false,
              fields: ["Email", "Password"] },
            { tag: "request", segment: "Nuova richiesta", button: "Invia la richiesta", privacy: true,
              explanation: "Raccontaci di cosa hai bisogno: ti rispondiamo in questa chat. Con la password ritrovi la conversazione quando vuoi.",
              fields: ["Nome e cognome", "Email", "Azienda (facoltativa)", "Messaggio",
                       "Scegli una password (almeno 8 caratteri)", "Ripeti la password"] },
            { tag: "invite", segment: "Ho un invito", button: "Crea il mio account", privacy: false,
              explanation: "Lo staff ti ha mandato un codice: usalo per creare il tuo account.",
              fields: ["Codice di invito", "Nome e cognome",
                       "Scegli una password (almeno 8 caratteri)", "Ripeti la password"] },
        ]
    }

    function test_modes(data) {
        const view = makeView()
        chooseMode(view, "Ho un invito")
        chooseMode(view, data.segment)
        for (const name of fieldNames)
            compare(field(view, name) !== null, data.fields.includes(name), name)
        // Top to bottom in the order of the form.
        for (let i = 1; i < data.fields.length; ++i) {
            const above = field(view, data.fields[i - 1])
            const below = field(view, data.fields[i])
            verify(above.mapToItem(view, 0, 0).y < below.mapToItem(view, 0, 0).y, data.fields[i])
        }
        compare(search.named(view, "submitButton").text, data.button)
        compare(data.explanation.length > 0 ? search.text(view, data.explanation) !== null : true, true)
        compare(search.find(view, item => item.text !== undefined
                            && String(item.text).indexOf("Informativa sulla privacy") >= 0) !== null, data.privacy)
    }

    function test_signInWithTheKeyboard() {
        const view = makeView()
        const email = field(view, "Email")
        verify(email.activeFocus)
        const submit = search.named(view, "submitButton")
        verify(!submit.enabled)
        keyClick(" ")
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_X)
        // An e-mail of blanks does not count.
        verify(field(view, "Password").activeFocus)
        verify(!submit.enabled)
        mouseClick(email)
        keyClick(Qt.Key_Backspace)
        type("anna@orvel.example")
        verify(submit.enabled)
        keyClick(Qt.Key_Return)
        // Nobody answers: the failure shows under the fields, which keep their values.
        tryVerify(() => search.named(view, "errorText") !== null)
        compare(search.named(view, "errorText").text, "Il server non risponde. Controlla la connessione e l'indirizzo del server.")
        compare(email.text, "anna@orvel.example")
        compare(field(view, "Password").text, "x")
        verify(submit.enabled)
    }

    function test_modeSwitchMovesTheFocus() {
        const view = makeView()
        type("sara@studioconti.example")
        chooseMode(view, "Nuova richiesta")
        verify(field(view, "Nome e cognome").activeFocus)
        compare(field(view, "Email").text, "sara@studioconti.example")
        chooseMode(view, "Ho un invito")
        verify(field(view, "Codice di invito").activeFocus)
    }

    function test_failedCheckMovesTheFocus() {
        const view = makeView()
        chooseMode(view, "Nuova richiesta")
        type("Sara")
        mouseClick(field(view, "Email"))
        type("sara@studioconti")
        mouseClick(field(view, "Messaggio"))
        type("Ciao")
        mouseClick(field(view, "Scegli una password (almeno 8 caratteri)"))
        type("corta")
        mouseClick(field(view, "Ripeti la password"))
        type("corta")
        keyClick(Qt.Key_Return)
        compare(search.named(view, "errorText").text, "Controlla l'indirizzo email.")
        verify(field(view, "Email").activeFocus)
    }

    function test_messagePlaceholder() {
        const view = makeView()
        chooseMode(view, "Nuova richiesta")
        verify(search.text(view, "Di cosa hai bisogno?") !== null)
        mouseClick(field(view, "Messaggio"))
        keyClick(" ")
        compare(field(view, "Messaggio").text, " ")
        compare(search.text(view, "Di cosa hai bisogno?"), null)
        // Return starts a line; it does not submit.
        keyClick(Qt.Key_Return)
        compare(field(view, "Messaggio").text, " \n")
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        verify(search.text(view, "Di cosa hai bisogno?") !== null)
    }

    function test_sessionExpiredNotice() {
        let view = makeView()
        compare(search.named(view, "sessionExpiredNotice"), null)
        view.destroy()
        fixture.expireSession()
        view = makeView()
        for (const mode of ["Nuova richiesta", "Ho un invito", "Accedi"]) {
            chooseMode(view, mode)
            verify(search.named(view, "sessionExpiredNotice") !== null, mode)
        }
    }

    function test_advancedOptions() {
        const view = makeView()
        compare(search.named(view, "serverField"), null)
        mouseClick(search.accessible(view, "Opzioni avanzate"))
        const server = search.named(view, "serverField")
        verify(server !== null)
        compare(server.text, server.placeholderText)
        verify(search.text(view, "Demo come staff") !== null)

        // An unusable address is reported whatever the other fields hold.
        mouseClick(server)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        type("chat esempio.it")
        mouseClick(field(view, "Email"))
        type("anna")
        mouseClick(field(view, "Password"))
        type("x")
        keyClick(Qt.Key_Return)
        compare(search.named(view, "errorText").text, "L'indirizzo del server non è valido.")
        verify(search.named(view, "serverField") !== null)
    }

    function test_focusScrollsIntoView() {
        const view = createTemporaryObject(shortComponent, testCase, { model: fixture.model })
        waitForRendering(view)
        chooseMode(view, "Nuova richiesta")
        const repetition = field(view, "Ripeti la password")
        verify(repetition.mapToItem(view, 0, 0).y > view.height)
        for (const step of ["Email", "Azienda (facoltativa)", "Messaggio",
                            "Scegli una password (almeno 8 caratteri)", "Ripeti la password"]) {
            keyClick(Qt.Key_Tab)
            verify(field(view, step).activeFocus, step)
        }
        const shownAt = repetition.mapToItem(view, 0, 0).y
        verify(shownAt >= 0 && shownAt + repetition.height <= view.height, shownAt)
    }

    // Each segment's label stands whole inside its highlight, with room either side.
    function test_segmentsGiveTheirLabelsRoom() {
        const view = makeView()
        const picker = search.accessible(view, "Modalità")
        for (const label of ["Accedi", "Nuova richiesta", "Ho un invito"]) {
            const segment = search.accessible(picker, label)
            chooseMode(view, label)
            const text = segment.contentItem
            verify(!text.truncated, label)
            const room = (segment.width - text.implicitWidth) / 2
            verify(room >= 8, label + ": " + room + " px either side")
        }
    }

    // Every mode fits the window as it opens, the notice of an expired session included:
    // nothing to scroll to.
    function test_fitsTheOpeningWindow_data() {
        return [
            { tag: "sign in", segment: "Accedi", expired: false },
            { tag: "request", segment: "Nuova richiesta", expired: false },
            { tag: "invite", segment: "Ho un invito", expired: false },
            { tag: "request, session expired", segment: "Nuova richiesta", expired: true },
        ]
    }

    function test_fitsTheOpeningWindow(data) {
        if (data.expired)
            fixture.expireSession()
        const view = createTemporaryObject(openingComponent, testCase, { model: fixture.model })
        waitForRendering(view)
        chooseMode(view, data.segment)
        const scroller = search.named(view, "loginScroller")
        verify(scroller.contentHeight <= scroller.height, scroller.contentHeight)
        const last = search.accessible(view, "Opzioni avanzate")
        verify(last.mapToItem(view, 0, last.height).y <= view.height)
    }

    // A failed submit shows its message and the button, wherever the focus went.
    function test_failureScrollsIntoView() {
        const view = createTemporaryObject(shortComponent, testCase, { model: fixture.model })
        waitForRendering(view)
        chooseMode(view, "Nuova richiesta")
        for (const step of [["Nome e cognome", "Sara"], ["Email", "sara@studioconti"], ["Messaggio", "Ciao"],
                            ["Scegli una password (almeno 8 caratteri)", "primavera26"],
                            ["Ripeti la password", "primavera26"]]) {
            field(view, step[0]).forceActiveFocus()
            type(step[1])
        }
        keyClick(Qt.Key_Return)
        compare(search.named(view, "errorText").text, "Controlla l'indirizzo email.")
        verify(field(view, "Email").activeFocus)
        for (const name of ["errorText", "submitButton"]) {
            const item = search.named(view, name)
            tryVerify(() => item.mapToItem(view, 0, 0).y >= 0 && item.mapToItem(view, 0, item.height).y <= view.height,
                      5000, name)
        }
    }

    function test_whileWorking() {
        fixture.holdConnections()
        const view = makeView()
        type("anna@orvel.example")
        keyClick(Qt.Key_Tab)
        type("x")
        keyClick(Qt.Key_Return)
        const submit = search.named(view, "submitButton")
        verify(!submit.enabled)
        mouseClick(search.accessible(view, "Opzioni avanzate"))
        verify(!search.text(view, "Demo come staff").enabled)
        // The form stays editable.
        chooseMode(view, "Nuova richiesta")
        type("Anna")
        compare(field(view, "Nome e cognome").text, "Anna")
        fixture.dropConnections()
        tryVerify(() => search.text(view, "Demo come staff").enabled)
    }
}
