import QtQuick
import QtQuick.Controls
import QtTest
import Quillo
import QuilloTest

// The workspace's pieces on screen: a sidebar row, a person row, the inspectors, the
// group editor and the invitation sheet, driven with the mouse and the keyboard.
Item {
    id: root
    width: 900
    height: 700

    WorkspaceFixture {
        id: fixtures
    }

    Component {
        id: rowComponent
        ConversationRow {
            width: 300
            conversationID: "c1"
            title: "Edilizia Rinaldi"
            isGroup: false
            avatarSeed: "k1"
            isOnline: false
            timeLabel: "09:05"
            unread: 0
            badge: "0"
            unreadLabel: "0 da leggere"
            showsTicks: false
            delivery: DeliveryState.Sent
            preview: "Ci vediamo lunedì"
            previewStyle: ConversationListModel.MessagePreview
        }
    }
    Component {
        id: personComponent
        PersonRow {
            width: 250
            userID: "u1"
            name: "Sara Conti"
            avatar: ""
            secondLine: "sara@example.com"
            hasSecondLine: true
            isOnline: true
        }
    }
    Component {
        id: organizationComponent
        OrganizationInspector { width: 290; height: 600 }
    }
    Component {
        id: clientComponent
        ClientInspector { width: 290; height: 600 }
    }
    Component {
        id: groupComponent
        GroupInspector { width: 290; height: 600 }
    }
    Component {
        id: editorComponent
        GroupEditor {}
    }
    Component {
        id: inviteControllerComponent
        InviteController {}
    }
    Component {
        id: inviteComponent
        InviteSheet {}
    }
    Component {
        id: openerComponent
        TextField { width: 200 }
    }
    Component {
        id: clientHomeComponent
        ClientHomeView { anchors.fill: parent }
    }
    Component {
        id: workspaceComponent
        ConversationsView { anchors.fill: parent }
    }

    function all(item, predicate, found) {
        found = found || []
        if (!item)
            return found
        if (predicate(item))
            found.push(item)
        const children = item.children || []
        let hasContentItem = false
        for (let i = 0; i < children.length; ++i) {
            hasContentItem = hasContentItem || children[i] === item.contentItem
            all(children[i], predicate, found)
        }
        // A popup's content is not among its children.
        if (item.contentItem && item.contentItem !== item && !hasContentItem)
            all(item.contentItem, predicate, found)
        return found
    }
    function visibleAll(item, predicate) {
        return all(item, candidate => predicate(candidate) && candidate.visible && isShown(candidate))
    }
    function isShown(item) {
        for (let at = item; at; at = at.parent) {
            if (!at.visible)
                return false
        }
        return true
    }
    // As seen: a no-break space, which holds two words on one line, looks like a space.
    function withText(item, text) {
        return visibleAll(item, candidate => typeof candidate.text === "string"
                                             && candidate.text.replace(/\u00a0/g, " ") === text)[0] || null
    }
    function named(item, name) {
        return visibleAll(item, candidate => candidate.Accessible && candidate.Accessible.name === name)[0] || null
    }
    function overlay() {
        return root.Overlay.overlay
    }

    GuardedTestCase {
        name: "ConversationRow"

        function test_badge_data() {
            return [
                { tag: "read", unread: 0, badge: "0", label: "0 da leggere", shown: false },
                { tag: "99", unread: 99, badge: "99", label: "99 da leggere", shown: true },
                { tag: "2500", unread: 2500, badge: "99+", label: "2500 da leggere", shown: true },
            ]
        }

        function test_badge(data) {
            const row = createTemporaryObject(rowComponent, root,
                                              { unread: data.unread, badge: data.badge, unreadLabel: data.label })
            const badge = visibleAll(row, item => item.Accessible && item.Accessible.name === data.label)
            compare(badge.length, data.shown ? 1 : 0)
            const title = withText(row, "Edilizia Rinaldi")
            compare(title.font.weight, data.shown ? Font.Bold : Font.DemiBold)
            const time = withText(row, "09:05")
            verify(Qt.colorEqual(time.color, data.shown ? Colors.accentText : Colors.secondaryText))
        }

        function test_preview_data() {
            return [
                { tag: "message", style: ConversationListModel.MessagePreview, italic: false, color: "secondaryText" },
                { tag: "deleted", style: ConversationListModel.DeletedPreview, italic: true, color: "secondaryText" },
                { tag: "typing", style: ConversationListModel.TypingPreview, italic: true, color: "accentText" },
                { tag: "no message", style: ConversationListModel.NoMessagePreview, italic: true, color: "tertiaryText" },
            ]
        }

        function test_preview(data) {
            const row = createTemporaryObject(rowComponent, root, { previewStyle: data.style })
            const preview = withText(row, "Ci vediamo lunedì")
            compare(preview.font.italic, data.italic)
            verify(Qt.colorEqual(preview.color, Colors[data.color]))
            compare(preview.textFormat, Text.PlainText)
            compare(preview.maximumLineCount, 2)
        }

        function test_ticks() {
            const row = createTemporaryObject(rowComponent, root, { showsTicks: true, delivery: DeliveryState.Read })
            compare(visibleAll(row, item => item.Accessible && item.Accessible.name === "Letto").length, 1)
            row.showsTicks = false
            compare(visibleAll(row, item => item.Accessible && item.Accessible.name === "Letto").length, 0)
        }
    }

    GuardedTestCase {
        name: "PersonRow"

        function test_secondLine() {
            const row = createTemporaryObject(personComponent, root)
            const line = withText(row, "sara@example.com")
            verify(line)
            verify(line.readOnly)
            verify(line.selectByMouse)
            compare(line.textFormat, TextEdit.PlainText)
            row.hasSecondLine = false
            verify(!withText(row, "sara@example.com"))
        }
    }

    GuardedTestCase {
        name: "Inspectors"

        function test_organization() {
            const inspector = createTemporaryObject(organizationComponent, root, { model: fixtures.client() })
            verify(withText(inspector, "Orvel"))
            verify(withText(inspector, "Ti risponderemo appena possibile"))
            verify(withText(inspector, "Lo staff"))
            verify(withText(inspector, "Giulia Ferraris"))
            verify(withText(inspector, "Marco Bellini"))
        }

        function test_companyWithPeopleAndNotes() {
            const inspector = createTemporaryObject(clientComponent, root,
                                                    { model: fixtures.staff(), clientID: "k-rinaldi" })
            verify(withText(inspector, "Paolo Rinaldi"))
            verify(withText(inspector, "Invita un'altra persona…"))
            verify(!withText(inspector, "Nessuno ha ancora attivato l'invito."))
            const editor = findChild(inspector, "notesEditor")
            compare(editor.text, "Cantiere di via Roma.")
            compare(editor.textFormat, TextEdit.PlainText)
        }

        function test_groupForStaff() {
            const inspector = createTemporaryObject(groupComponent, root,
                                                    { model: fixtures.staff(), conversationID: "g-cantiere" })
            const field = findChild(inspector, "inspectorTitleField")
            verify(field.visible)
            compare(field.text, "Cantiere via Roma")
            verify(withText(inspector, "4 persone"))
            verify(withText(inspector, "Tu · staff"))
            verify(named(inspector, "Togli Marco Bellini dal gruppo"))
            verify(named(inspector, "Togli Sara Conti dal gruppo"))
            verify(!named(inspector, "Togli Giulia Ferraris dal gruppo"))
            verify(withText(inspector, "Aggiungi persone…"))
        }

        function test_groupForClient() {
            const inspector = createTemporaryObject(groupComponent, root,
                                                    { model: fixtures.client(), conversationID: "g-cantiere" })
            verify(!findChild(inspector, "inspectorTitleField").visible)
            verify(withText(inspector, "Cantiere via Roma"))
            verify(!named(inspector, "Togli Marco Bellini dal gruppo"))
            verify(!withText(inspector, "Aggiungi persone…"))
            verify(withText(inspector, "Esci dal gruppo"))
        }

        function test_unknownGroup() {
            const inspector = createTemporaryObject(groupComponent, root,
                                                    { model: fixtures.client(), conversationID: "g-gone" })
            verify(withText(inspector, "Gruppo"))
            verify(withText(inspector, "0 persone"))
        }
    }

    // Sheets take keys: they need a shown window.
    GuardedTestCase {
        name: "Sheets"
        when: windowShown

        function test_companyWithoutPeople() {
            const model = fixtures.staff()
            const inspector = createTemporaryObject(clientComponent, root, { model: model, clientID: "k-galli" })
            verify(withText(inspector, "Ferramenta Galli"))
            verify(withText(inspector, "Nessuno ha ancora attivato l'invito."))
            verify(withText(inspector, "Le vede solo lo staff, mai il cliente."))
            const invite = withText(inspector, "Crea un invito…")
            mouseClick(invite)
            verify(model.isInviteSheetPresented)
            compare(model.inviteClientID, "k-galli")
        }

        function test_leaveAsksFirst_data() {
            return [
                { tag: "Escape", key: Qt.Key_Escape },
                { tag: "Return", key: Qt.Key_Return },
            ]
        }

        function test_leaveAsksFirst(data) {
            const model = fixtures.onlineStaff()
            model.selectedConversationID = "g-cantiere"
            const inspector = createTemporaryObject(groupComponent, root, { model: model, conversationID: "g-cantiere" })
            mouseClick(withText(inspector, "Esci dal gruppo"))
            tryVerify(() => withText(overlay(), "Uscire dal gruppo?"))
            verify(withText(overlay(), "Non vedrai più i messaggi di Cantiere via Roma. Solo lo staff può aggiungerti di nuovo."))
            // The safe choice has the focus, and neither key leaves.
            tryVerify(() => findChild(overlay(), "cancelLeave").activeFocus)
            keyClick(data.key)
            tryVerify(() => !withText(overlay(), "Uscire dal gruppo?"))
            compare(model.selectedConversationID, "g-cantiere")
            compare(fixtures.requests(), [])
        }

        // Each sheet opens with the focus on its first field or its safe button; Escape
        // closes it and gives the focus back.
        // A name longer than its field shows from its first character while the
        // keyboard is elsewhere, as it came and once edited; in the field it follows the
        // cursor.
        function test_longGroupName() {
            const name = "Ristrutturazione capannone via delle Industrie lotto B"
            const inspector = createTemporaryObject(groupComponent, root,
                                                    { model: fixtures.staffWithGroupTitled(name),
                                                      conversationID: "g-cantiere" })
            const field = findChild(inspector, "inspectorTitleField")
            compare(field.text, name)
            verify(field.contentWidth > field.width)
            verify(field.positionToRectangle(0).x >= field.leftPadding - 0.5)
            // The field as drawn, not only as laid out: its pixels in a grab of the inspector.
            const area = field.mapToItem(inspector, 0, 0, field.width, field.height)
            const drawn = () => {
                waitForRendering(inspector)
                const image = grabImage(inspector)
                const pixels = []
                for (let y = Math.ceil(area.y); y < area.y + area.height; ++y) {
                    for (let x = Math.ceil(area.x); x < area.x + area.width; ++x)
                        pixels.push(String(image.pixel(x, y)))
                }
                return pixels.join()
            }
            const asItCame = drawn()

            mouseClick(field, field.width - 2, field.height / 2)
            verify(field.activeFocus)
            keyClick(Qt.Key_End)
            verify(field.positionToRectangle(field.length).x <= field.width)
            verify(drawn() !== asItCame)
            keyClick(Qt.Key_Tab)
            verify(!field.activeFocus)
            verify(drawn() === asItCame)
        }

        function test_focusComesBack_data() {
            return [
                { tag: "group editor", sheet: "editor", first: "groupEditorName" },
                { tag: "people for a group", sheet: "addMembers", first: "groupEditorSearch" },
                { tag: "invitation", sheet: "invite", first: "inviteCompanyName" },
                { tag: "leaving a group", sheet: "leave", first: "cancelLeave" },
            ]
        }

        function test_focusComesBack(data) {
            const model = fixtures.staff()
            let opener = createTemporaryObject(openerComponent, root)
            opener.forceActiveFocus()
            let sheet = null
            if (data.sheet === "editor" || data.sheet === "addMembers") {
                sheet = createTemporaryObject(editorComponent, root,
                                              data.sheet === "editor" ? { model: model }
                                                                      : { model: model, conversationID: "g-cantiere",
                                                                          mode: GroupEditorController.AddMembers })
            } else if (data.sheet === "invite") {
                const controller = createTemporaryObject(inviteControllerComponent, root, { model: model })
                sheet = createTemporaryObject(inviteComponent, root, { controller: controller })
            } else {
                const inspector = createTemporaryObject(groupComponent, root, { model: model, conversationID: "g-cantiere" })
                opener = withText(inspector, "Esci dal gruppo")
                mouseClick(opener)
            }
            tryVerify(() => findChild(overlay(), data.first) && findChild(overlay(), data.first).activeFocus)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !findChild(overlay(), data.first) || !findChild(overlay(), data.first).visible)
            tryVerify(() => opener.activeFocus)
            if (sheet)
                sheet.destroy()
        }

        function test_groupEditor() {
            const editor = createTemporaryObject(editorComponent, root, { model: fixtures.staff() })
            tryVerify(() => editor.opened)
            const submit = findChild(editor.contentItem, "groupEditorSubmit")
            verify(!submit.enabled)
            keyClick("R")
            keyClick("o")
            verify(withText(editor.contentItem, "Ro"))
            verify(!submit.enabled)
            // The list lays out its rows on the next frame.
            tryVerify(() => withText(editor.contentItem, "Sara Conti"))
            mouseClick(withText(editor.contentItem, "Sara Conti"))
            verify(withText(editor.contentItem, "1 persona scelta"))
            verify(submit.enabled)
            mouseClick(withText(editor.contentItem, "Sara Conti"))
            verify(withText(editor.contentItem, "0 persone scelte"))
            verify(!submit.enabled)
            const closed = signalSpy.createObject(root, { target: editor, signalName: "closed" })
            keyClick(Qt.Key_Escape)
            tryCompare(closed, "count", 1)
        }

        function test_groupEditorCreates() {
            const model = fixtures.onlineStaff()
            const editor = createTemporaryObject(editorComponent, root, { model: model })
            tryVerify(() => editor.opened)
            keyClick("X")
            tryVerify(() => withText(editor.contentItem, "Marco Bellini"))
            mouseClick(withText(editor.contentItem, "Marco Bellini"))
            keyClick(Qt.Key_Return)
            tryVerify(() => !editor.visible)
            compare(fixtures.requests(), ["createGroup"])
            tryVerify(() => model.selectedConversationID === "g-new-1")
        }

        function test_addMembersEditor() {
            const editor = createTemporaryObject(editorComponent, root,
                                                 { model: fixtures.staff(), mode: GroupEditorController.AddMembers,
                                                   conversationID: "g-cantiere" })
            tryVerify(() => editor.opened)
            verify(withText(editor.contentItem, "Aggiungi persone"))
            verify(!findChild(editor.contentItem, "groupEditorName").visible)
            verify(withText(editor.contentItem, "Nessuno da aggiungere"))
        }

        function test_inviteForm() {
            const model = fixtures.staff()
            const controller = createTemporaryObject(inviteControllerComponent, root, { model: model })
            const sheet = createTemporaryObject(inviteComponent, root, { controller: controller })
            tryVerify(() => sheet.opened)
            const create = findChild(sheet.contentItem, "inviteCreate")
            const companyName = findChild(sheet.contentItem, "inviteCompanyName")
            verify(companyName.visible)
            verify(!create.enabled)
            keyClick("S")
            mouseClick(findChild(sheet.contentItem, "inviteName"))
            keyClick("L")
            mouseClick(findChild(sheet.contentItem, "inviteEmail"))
            keyClick("l")
            verify(!create.enabled)
            // Return does nothing while the form is incomplete.
            keyClick(Qt.Key_Return)
            verify(sheet.visible)
            keyClick("@")
            verify(create.enabled)

            controller.companyChoice = "k-rinaldi"
            verify(!companyName.visible)
            compare(findChild(sheet.contentItem, "inviteCompany").currentText, "Edilizia Rinaldi")
            const closed = signalSpy.createObject(root, { target: sheet, signalName: "closed" })
            keyClick(Qt.Key_Escape)
            tryCompare(closed, "count", 1)
            // The sheet goes before its controller, as in the workspace.
            sheet.destroy()
        }

        function test_inviteResult_data() {
            return [
                { tag: "created with Return", click: false },
                { tag: "created with a click", click: true },
            ]
        }

        // Return presses "Fine", the button drawn as the default, however the result
        // came and also after a click on the copy.
        function test_inviteResult(data) {
            const model = fixtures.onlineStaff()
            model.presentInvite("k-conti")
            const controller = createTemporaryObject(inviteControllerComponent, root, { model: model })
            const sheet = createTemporaryObject(inviteComponent, root, { controller: controller })
            tryVerify(() => sheet.opened)
            verify(!findChild(sheet.contentItem, "inviteCompanyName").visible)
            keyClick("L")
            mouseClick(findChild(sheet.contentItem, "inviteEmail"))
            keyClick("l")
            keyClick("@")
            if (data.click)
                mouseClick(findChild(sheet.contentItem, "inviteCreate"))
            else
                keyClick(Qt.Key_Return)
            tryVerify(() => withText(sheet.contentItem, "Invito pronto"))
            compare(findChild(sheet.contentItem, "inviteCode").text, "K7QM-3XRP")
            const done = withText(sheet.contentItem, "Fine")
            tryVerify(() => done.activeFocus)
            compare(done.visualFocus, !data.click)
            const copy = findChild(sheet.contentItem, "inviteCopy")
            compare(copy.text, "Copia il messaggio")
            mouseClick(copy)
            compare(copy.text, "Copiato")
            keyClick(Qt.Key_Return)
            tryVerify(() => !sheet.visible)
            sheet.destroy()
        }

        function test_clientHome() {
            const model = fixtures.client()
            const home = createTemporaryObject(clientHomeComponent, root, { model: model })
            verify(withText(home, "Orvel"))
            verify(withText(home, "Ti risponderemo appena possibile"))
            mouseClick(named(home, "Account"))
            tryVerify(() => withText(overlay(), "Paolo Rinaldi"))
            verify(withText(overlay(), "paolo@example.com"))
            verify(withText(overlay(), "Foto profilo e impostazioni…"))
            // Escape closes the menu, and the focus is back on its button.
            keyClick(Qt.Key_Escape)
            tryVerify(() => !withText(overlay(), "Paolo Rinaldi"))
            tryVerify(() => named(home, "Account").activeFocus)
            keyClick(Qt.Key_Space)
            tryVerify(() => withText(overlay(), "Esci dall'account"))
            mouseClick(withText(overlay(), "Esci dall'account"))
            tryCompare(model, "screen", AppModel.SignIn)
        }

        function test_newGroupRequestedBeforeTheWorkspace() {
            const model = fixtures.staff()
            model.isNewGroupRequested = true
            const workspace = createTemporaryObject(workspaceComponent, root, { model: model })
            verify(!model.isNewGroupRequested)
            tryVerify(() => withText(overlay(), "Nuovo gruppo"))
            keyClick(Qt.Key_Escape)
            tryVerify(() => !withText(overlay(), "Nuovo gruppo"))

            // A request while the workspace is shown opens it once.
            model.isNewGroupRequested = true
            verify(!model.isNewGroupRequested)
            tryVerify(() => withText(overlay(), "Nuovo gruppo"))
            keyClick(Qt.Key_Escape)
            tryVerify(() => !withText(overlay(), "Nuovo gruppo"))
        }
    }

    // Names and titles as a server may send them, markup included: shown as typed.
    GuardedTestCase {
        name: "Markup"
        when: windowShown

        // Every shown text holding the markup draws it as plain text; chats have their
        // own tests.
        function verifyPlain(item) {
            const marked = all(item, candidate => typeof candidate.text === "string"
                                                  && candidate.text.indexOf("<b>") >= 0
                                                  && candidate.visible && isShown(candidate)
                                                  && !insideChat(candidate))
            verify(marked.length > 0, "no markup shown")
            for (const text of marked) {
                if (text.textFormat !== undefined)
                    compare(text.textFormat, Text.PlainText, text.text)
            }
        }
        function insideChat(item) {
            for (let at = item; at; at = at.parent) {
                if (at.objectName === "chatBody")
                    return true
            }
            return false
        }

        function test_screens_data() {
            return [
                { tag: "workspace, a group", staff: true, select: "g-cantiere" },
                { tag: "workspace, a company", staff: true, select: "c-conti" },
                { tag: "workspace, a client's company", staff: false, select: "c-rinaldi" },
                { tag: "group inspector, a client", staff: false, select: "g-cantiere" },
            ]
        }

        function test_screens(data) {
            const model = fixtures.withMarkup(data.staff)
            model.selectedConversationID = data.select
            const workspace = createTemporaryObject(workspaceComponent, root, { model: model })
            waitForRendering(workspace)
            verifyPlain(workspace)
        }

        function test_sheets() {
            const model = fixtures.withMarkup(true)
            const editor = createTemporaryObject(editorComponent, root, { model: model })
            tryVerify(() => editor.opened)
            verifyPlain(editor.contentItem)
            editor.close()

            model.selectedConversationID = "g-cantiere"
            const inspector = createTemporaryObject(groupComponent, root, { model: model, conversationID: "g-cantiere" })
            mouseClick(withText(inspector, "Esci dal gruppo"))
            tryVerify(() => withText(overlay(), "Uscire dal gruppo?"))
            verifyPlain(overlay())
            keyClick(Qt.Key_Escape)
        }

        function test_accountMenu() {
            const home = createTemporaryObject(clientHomeComponent, root, { model: fixtures.withMarkup(false) })
            mouseClick(named(home, "Account"))
            tryVerify(() => withText(overlay(), "Foto profilo e impostazioni…"))
            verifyPlain(overlay())
            keyClick(Qt.Key_Escape)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
