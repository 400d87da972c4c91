import QtQuick
import QtQuick.Controls
import QtTest
import Quillo
import QuilloTest

// The small screens of the root view as the user meets them: the connecting screen's
// way out, which asks first when messages waiting to be sent would be lost.
GuardedTestCase {
    id: testCase

    name: "RootViews"
    when: windowShown
    visible: true
    width: 800
    height: 600

    ModelFixture { id: fixture }
    ViewSearch { id: search }
    Component {
        id: connectingComponent
        ConnectingView { anchors.fill: parent }
    }

    function test_signOutFromConnecting_data() {
        return [
            { tag: "nothing unsent", unsent: 0, asks: false },
            { tag: "two unsent, confirmed", unsent: 2, asks: true, confirms: true },
            { tag: "two unsent, Return", unsent: 2, asks: true, key: Qt.Key_Return },
            { tag: "two unsent, Escape", unsent: 2, asks: true, key: Qt.Key_Escape },
            { tag: "two unsent, Escape, asked again", unsent: 2, asks: true, key: Qt.Key_Escape, again: true },
        ]
    }

    function test_signOutFromConnecting(data) {
        fixture.start("staff", false, false, data.unsent)
        const view = createTemporaryObject(connectingComponent, testCase, { model: fixture.model })
        waitForRendering(view)
        const overlay = testCase.Overlay.overlay
        mouseClick(search.accessible(view, "Esci dall'account"))
        if (!data.asks) {
            tryCompare(fixture.model, "screen", AppModel.SignIn)
            compare(search.text(overlay, "Vuoi uscire dall'account?"), null)
            return
        }
        tryVerify(() => search.text(overlay, "Vuoi uscire dall'account?") !== null)
        verify(search.find(overlay, item => String(item.text).startsWith("2 messaggi non ancora inviati andranno persi."))
               !== null)
        compare(fixture.model.screen, AppModel.Workspace)
        // The safe choice has the focus.
        verify(search.named(overlay, "cancelSignOut").activeFocus)
        if (data.confirms) {
            mouseClick(search.named(overlay, "confirmSignOut"))
            tryCompare(fixture.model, "screen", AppModel.SignIn)
            return
        }
        keyClick(data.key)
        tryVerify(() => search.text(overlay, "Vuoi uscire dall'account?") === null)
        compare(fixture.model.screen, AppModel.Workspace)
        // The focus is back on the link that asked.
        verify(search.accessible(view, "Esci dall'account").activeFocus)
        if (data.again) {
            mouseClick(search.accessible(view, "Esci dall'account"))
            tryVerify(() => search.text(overlay, "Vuoi uscire dall'account?") !== null)
            verify(search.named(overlay, "cancelSignOut").activeFocus)
        }
    }
}
