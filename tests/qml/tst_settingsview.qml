import QtQuick
import QtTest
import Quillo
import QuilloTest

// The settings as the user meets them: the three tabs, opening at login, the
// notification switches and notice, the account rows and signing out.
GuardedTestCase {
    id: testCase

    name: "SettingsView"
    when: windowShown
    // The views are made inside it.
    visible: true
    width: 480
    height: 700

    ModelFixture { id: fixture }
    ViewSearch { id: search }
    Component {
        id: settingsComponent
        SettingsView { width: 480 }
    }

    function makeView(tab) {
        const view = createTemporaryObject(settingsComponent, testCase, { model: fixture.model })
        if (tab)
            mouseClick(search.accessible(view, tab))
        waitForRendering(view)
        return view
    }

    function switchNamed(view, name) {
        return search.find(view, item => item.checkable === true && item.Accessible.name === name)
    }

    function test_tabs_data() {
        return [
            { tag: "general", tab: "Generali", shows: "Apri Quillo quando accedi a questo computer" },
            { tag: "notifications", tab: "Notifiche", shows: "Avvisami dei messaggi nuovi" },
            { tag: "account", tab: "Account", shows: "Non hai effettuato l'accesso." },
        ]
    }

    function test_tabs(data) {
        fixture.start()
        const view = makeView(data.tab)
        const shown = ["Apri Quillo quando accedi a questo computer", "Avvisami dei messaggi nuovi",
                       "Non hai effettuato l'accesso."]
        for (const text of shown)
            compare(search.find(view, item => item.text === text || item.Accessible.name === text) !== null,
                    text === data.shows, text)
    }

    // A tab pressed by assistive technology is shown, as a clicked one is.
    function test_tabPressedByAssistiveTechnology() {
        fixture.start()
        const view = makeView()
        search.accessible(view, "Account").Accessible.pressAction()
        tryVerify(() => search.find(view, item => item.text === "Non hai effettuato l'accesso.") !== null)
    }

    function test_generalTab() {
        fixture.start()
        const view = makeView()
        compare(search.named(view, "appearance").currentText, "Automatico")
        verify(search.text(view, "1.0 (7)") !== null)
        verify(!switchNamed(view, "Apri Quillo quando accedi a questo computer").checked)
        // Why it matters: closed, the window leaves the program connected where a
        // notification area keeps it.
        verify(search.find(view, item => typeof item.text === "string"
                                         && item.text.indexOf("con la finestra chiusa") >= 0
                                         && item.text.indexOf("area di notifica") >= 0) !== null)
    }

    function test_launchAtLogin() {
        fixture.start()
        fixture.setLaunchesAtLogin(true)
        const view = makeView()
        const launch = switchNamed(view, "Apri Quillo quando accedi a questo computer")
        verify(launch.checked)
        // Showing what stands registers nothing.
        compare(fixture.loginItemRequests, [])
        mouseClick(launch)
        compare(fixture.loginItemRequests, [false])
        verify(!launch.checked)
    }

    function test_appearance() {
        fixture.start()
        const view = makeView()
        const appearance = search.named(view, "appearance")
        appearance.activated(2)
        compare(fixture.model.preferences.appTheme, AppTheme.Dark)
        compare(appearance.currentText, "Scuro")
    }

    function test_notificationSwitches() {
        fixture.start()
        const view = makeView("Notifiche")
        const enabled = switchNamed(view, "Avvisami dei messaggi nuovi")
        const sound = switchNamed(view, "Con il suono")
        const preview = switchNamed(view, "Mostra il testo del messaggio")
        verify(enabled.checked && sound.checked && preview.checked)
        mouseClick(enabled)
        verify(!fixture.model.preferences.notificationsEnabled)
        verify(!sound.enabled && !preview.enabled)
        // Their own values stay.
        verify(fixture.model.preferences.notificationSound && fixture.model.preferences.notificationPreview)
        mouseClick(enabled)
        verify(sound.enabled && preview.enabled && sound.checked)
    }

    function test_blockedNotice_data() {
        return [
            { tag: "a notification server", available: true },
            { tag: "none", available: false },
        ]
    }

    function test_blockedNotice(data) {
        fixture.start()
        fixture.setNotificationsAvailable(data.available)
        const view = makeView("Notifiche")
        compare(search.named(view, "blockedNotice") !== null, !data.available)
        compare(search.text(view, "Apri le impostazioni delle notifiche…") !== null, !data.available)
    }

    function test_account_data() {
        return [
            { tag: "staff administrator", role: "staff", email: true, admin: true, label: "Staff, amministratore" },
            { tag: "client without e-mail", role: "client", email: false, admin: true, label: "Cliente" },
        ]
    }

    function test_account(data) {
        fixture.start(data.role, data.email, data.admin)
        const view = makeView("Account")
        verify(search.text(view, "Foto profilo") !== null)
        compare(search.accessible(view, "Nome: Giulia Ferraris") !== null, true)
        compare(search.accessible(view, "Email: giulia@orvel.example") !== null, data.email)
        verify(search.accessible(view, "Accesso come: " + data.label) !== null)
        verify(search.accessible(view, "Server: chat.example") !== null)
        verify(search.text(view, "Cambia foto…") !== null)
        // No photo: nothing to remove.
        compare(search.text(view, "Rimuovi"), null)
    }

    function test_signOutAsksFirst() {
        fixture.start("staff", true, false, 2)
        const view = makeView("Account")
        mouseClick(search.named(view, "signOut"))
        const overlay = testCase.Window.contentItem
        tryVerify(() => search.text(overlay, "Vuoi uscire dall'account?") !== null)
        verify(search.find(overlay, item => String(item.text).startsWith("2 messaggi non ancora inviati andranno persi."))
               !== null)
        compare(fixture.model.screen, AppModel.Workspace)
        mouseClick(search.named(overlay, "confirmSignOut"))
        tryCompare(fixture.model, "screen", AppModel.SignIn)
        tryVerify(() => search.text(view, "Non hai effettuato l'accesso.") !== null)
    }

    function test_signOutWithNothingUnsent() {
        fixture.start("staff", true)
        const view = makeView("Account")
        mouseClick(search.named(view, "signOut"))
        tryCompare(fixture.model, "screen", AppModel.SignIn)
        compare(search.text(testCase.Window.contentItem, "Vuoi uscire dall'account?"), null)
    }
}
