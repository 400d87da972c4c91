import QtQuick
import Quillo

// What the sidebar says when its list is empty: no result for the search, nothing
// unread, no group, or no client yet; staff are offered the way forward.
ContentUnavailable {
    id: root

    property int state: ConversationListModel.NotEmpty
    property string search
    property bool isStaff: false

    signal newGroup()
    signal invite()

    visible: state !== ConversationListModel.NotEmpty
    compact: true
    symbol: state === ConversationListModel.NoSearchResults ? "magnifyingglass"
          : state === ConversationListModel.AllRead ? "checkmark.circle"
          : state === ConversationListModel.NoGroups ? "person.3" : "person.2"
    title: state === ConversationListModel.NoSearchResults ? "Nessun risultato per «" + search + "»"
         : state === ConversationListModel.AllRead ? "Tutto letto"
         : state === ConversationListModel.NoGroups ? "Nessun gruppo" : "Nessun cliente"
    description: state === ConversationListModel.NoSearchResults ? "Controlla l'ortografia o prova con un'altra ricerca."
               : state === ConversationListModel.AllRead ? "Nessun messaggio da leggere."
               : state === ConversationListModel.NoGroups
                 ? (isStaff ? "Crea un gruppo con colleghi e clienti, anche di aziende diverse."
                            : "Non fai parte di nessun gruppo.")
                 : "Invita il primo cliente: riceverà un codice per accedere."

    AppButton {
        visible: root.isStaff && root.state === ConversationListModel.NoGroups
        text: "Nuovo gruppo"
        onClicked: root.newGroup()
    }
    AppButton {
        visible: root.isStaff && root.state === ConversationListModel.NoClients
        text: "Invita cliente"
        onClicked: root.invite()
    }
}
