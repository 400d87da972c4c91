import QtQuick
import Quillo

// The one screen of the main window, chosen from the session's phase and user. Each
// screen is made anew when it is entered, so the one left takes its state with it.
Item {
    id: root

    required property AppModel model

    Loader {
        id: screen
        anchors.fill: parent
        focus: true
        sourceComponent: root.model.screen === AppModel.SignIn ? signIn
                       : root.model.screen === AppModel.Connecting ? connecting
                       : root.model.screen === AppModel.ClientHome ? clientHome
                       : root.model.screen === AppModel.Workspace ? workspace : upgrade
    }

    Component {
        id: signIn
        LoginView { model: root.model }
    }
    Component {
        id: connecting
        ConnectingView { model: root.model }
    }
    Component {
        id: clientHome
        ClientHomeView { model: root.model }
    }
    Component {
        id: workspace
        ConversationsView { model: root.model }
    }
    Component {
        id: upgrade
        UpgradeView { model: root.model }
    }
}
