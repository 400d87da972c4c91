import QtQuick
import QtQuick.Controls
import QtTest
import Quillo

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: ticksComponent
        TicksView { color: "#808080" }
    }
    Component {
        id: avatarComponent
        AvatarView {}
    }

    Component {
        id: menuComponent
        Menu {
            MenuItem { text: "Rispondi" }
            MenuSeparator {}
            MenuItem { text: "Foto profilo e impostazioni dell'account…" }
        }
    }
    // A name as a server might send it: tags, and an image that markup would fetch.
    readonly property string markup: '<b>x</b><img src="http://127.0.0.1:1/x.png">'

    Component { id: markedLabel; Label { text: root.markup } }
    Component { id: markedMenu; Menu { MenuItem { text: root.markup } } }
    Component { id: markedToolTip; ToolTip { text: root.markup } }
    Component { id: markedDialog; Dialog { title: root.markup } }
    Component { id: markedCombo; ComboBox { model: [root.markup] } }
    Component { id: markedAppButton; AppButton { text: root.markup } }
    Component { id: markedFormButton; FormButton { text: root.markup } }
    Component { id: markedLinkButton; LinkButton { text: root.markup } }
    Component { id: markedHeader; HeaderBar { width: 300; title: root.markup; subtitle: root.markup } }
    Component { id: markedEmpty; ContentUnavailable { title: root.markup; description: root.markup } }
    Component { id: markedSection; FormSection { header: root.markup; footer: root.markup } }
    Component { id: markedSegments; SegmentedControl { labels: [root.markup] } }

    Component { id: focusAppButton; AppButton { text: "Annulla" } }
    Component { id: focusIconButton; IconButton { symbol: "xmark"; label: "Chiudi" } }
    Component { id: focusFormButton; FormButton { text: "Esci dal gruppo" } }
    Component { id: focusLinkButton; LinkButton { text: "Riprova ora" } }
    Component { id: focusSegments; SegmentedControl { width: 240; labels: ["Tutte", "Da leggere"] } }
    Component { id: focusCombo; ComboBox { model: ["Automatico", "Chiaro", "Scuro"] } }

    Component { id: searchField; SearchField { width: 220; placeholderText: "Cerca"; text: "Rinaldi" } }
    Component { id: symbolOnlyButton; AppButton { symbol: "xmark"; help: "Chiudi" } }

    Component {
        id: messageMenuComponent
        MessageMenu {}
    }
    Component {
        id: menuButton
        IconButton {
            id: opener
            readonly property alias menu: openerMenu
            symbol: "line.3.horizontal"
            label: "Menu principale"
            popupOpen: openerMenu.visible
            onClicked: openerMenu.open()
            ButtonMenu {
                id: openerMenu
                button: opener
                MenuItem { text: "Impostazioni…" }
            }
        }
    }
    Component { id: shortText; ShortText {} }
    TextMetrics { id: lastWords }
    Component { id: deleteConfirmation; DeleteConfirmation {} }
    Component { id: leaveConfirmation; LeaveGroupDialog { message: "Non vedrai più i messaggi del gruppo." } }
    Component { id: signOutConfirmation; SignOutConfirmation { controller: SignOutController {} } }
    Component {
        id: comboComponent
        ComboBox { model: ["Automatico", "Chiaro", "Scuro"] }
    }
    Component {
        id: dialogComponent
        Dialog {
            modal: true
            title: "Eliminare il messaggio per tutti?"
            width: 240
        }
    }
    Component {
        id: popupComponent
        Popup {
            width: 120
            height: 60
        }
    }
    Component {
        id: toolTipComponent
        ToolTip { text: "Cerca nella chat (Ctrl+F)" }
    }

    function findVisible(item, predicate) {
        if (predicate(item) && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findVisible(item.children[i], predicate)
            if (found)
                return found
        }
        return null
    }

    GuardedTestCase {
        name: "TicksView"

        function test_marks_data() {
            return [
                { tag: "sending", delivery: DeliveryState.Sending, label: "Invio in corso" },
                { tag: "sent", delivery: DeliveryState.Sent, label: "Inviato" },
                { tag: "delivered", delivery: DeliveryState.Delivered, label: "Consegnato" },
                { tag: "read", delivery: DeliveryState.Read, label: "Letto" },
                { tag: "failed", delivery: DeliveryState.Failed, label: "Non inviato" },
            ]
        }

        function test_marks(data) {
            const ticks = createTemporaryObject(ticksComponent, root, { delivery: data.delivery })
            compare(ticks.Accessible.name, data.label)
            const expectedColor = data.delivery === DeliveryState.Read ? Colors.readTick
                                : data.delivery === DeliveryState.Failed ? Colors.red : Qt.color("#808080")
            verify(Qt.colorEqual(ticks.markColor, expectedColor))
        }

        function test_readAndDeliveredShareTheirShape() {
            const delivered = createTemporaryObject(ticksComponent, root, { delivery: DeliveryState.Delivered })
            const read = createTemporaryObject(ticksComponent, root, { delivery: DeliveryState.Read })
            const sent = createTemporaryObject(ticksComponent, root, { delivery: DeliveryState.Sent })
            compare(read.implicitWidth, delivered.implicitWidth)
            compare(delivered.implicitWidth, sent.implicitWidth + 4)
        }
    }

    GuardedTestCase {
        name: "AvatarView"

        function test_placeholder_data() {
            return [
                { tag: "person", kind: AvatarKind.Person, name: "Giulia Conti", initials: "GC", symbol: false },
                { tag: "one-word person", kind: AvatarKind.Person, name: "Marco", initials: "M", symbol: false },
                { tag: "company with &", kind: AvatarKind.Company, name: "Ferri & Figli", initials: "FF", symbol: false },
                { tag: "one-word group", kind: AvatarKind.Group, name: "Amministrazione", initials: "A", symbol: true },
                { tag: "two-word group", kind: AvatarKind.Group, name: "Progetto Orvel", initials: "PO", symbol: false },
            ]
        }

        function test_placeholder(data) {
            const avatar = createTemporaryObject(avatarComponent, root,
                                                 { name: data.name, seed: "s", kind: data.kind, size: 40 })
            const symbol = root.findVisible(avatar, item => item.name === "person.3.fill")
            const text = root.findVisible(avatar, item => item.text === data.initials)
            compare(symbol !== null, data.symbol)
            compare(text !== null, !data.symbol)
        }

        function test_onlineDot_data() {
            return [
                { tag: "40", size: 40, dot: 12, ring: 2.4 },
                { tag: "20", size: 20, dot: 6, ring: 1.5 },
            ]
        }

        function test_onlineDot(data) {
            const avatar = createTemporaryObject(avatarComponent, root,
                                                 { name: "Anna", seed: "a", size: data.size, isOnline: true })
            const dot = root.findVisible(avatar, item => item.Accessible.name === "Online")
            verify(dot)
            fuzzyCompare(dot.width, data.dot, 0.001)
            fuzzyCompare(dot.border.width, data.ring, 0.001)
            // The picture stands beside the name: only its dot is read.
            verify(avatar.Accessible.ignored)
            verify(!dot.Accessible.ignored)
        }

        function test_offlineIsHidden() {
            const avatar = createTemporaryObject(avatarComponent, root, { name: "Anna", seed: "a" })
            verify(avatar.Accessible.ignored)
            let dot = null
            for (let i = 0; i < avatar.children.length; ++i) {
                if (avatar.children[i].Accessible.name === "Online")
                    dot = avatar.children[i]
            }
            verify(dot)
            verify(dot.Accessible.ignored)
        }
    }

    GuardedTestCase {
        name: "Theme"

        function cleanup() { Theme.appTheme = AppTheme.System }

        function test_colorsFollowTheChoice() {
            Theme.appTheme = AppTheme.Light
            verify(!Theme.dark)
            verify(Qt.colorEqual(Colors.link, "#B8306A"))
            Theme.appTheme = AppTheme.Dark
            verify(Theme.dark)
            verify(Qt.colorEqual(Colors.link, "#F07AA4"))
            verify(Qt.colorEqual(Colors.accentText, Colors.link))
            verify(Qt.colorEqual(Colors.avatarColors[3], "#7A4FA0"))
        }
    }

    GuardedTestCase {
        name: "Popups"
        when: windowShown

        function cleanup() { Theme.appTheme = AppTheme.System }

        function opened(data) {
            const made = createTemporaryObject(data.component, root)
            const popup = data.tag === "combo box" ? made.popup : made
            popup.open()
            tryVerify(() => popup.opened)
            return popup
        }

        // Every kind of popup is the one rounded, bordered card of the program: the
        // program's own style is in force, not the one it falls back to.
        function test_houseLook_data() {
            return [
                { tag: "menu", component: menuComponent },
                { tag: "combo box", component: comboComponent },
                { tag: "dialog", component: dialogComponent },
                { tag: "popover", component: popupComponent },
                { tag: "tooltip", component: toolTipComponent },
            ]
        }

        function test_houseLook(data) {
            const face = opened(data).background
            verify(face.radius >= 6 && face.radius <= 8, "radius " + face.radius)
            compare(face.border.width, 1)
            verify(Qt.colorEqual(face.border.color, Colors.separator))
        }

        function test_menuFitsItsWidestCommand() {
            const menu = opened({ tag: "menu", component: menuComponent })
            const widest = menu.itemAt(2)
            verify(widest.implicitWidth > 200)
            verify(widest.width >= widest.implicitWidth, widest.width + " < " + widest.implicitWidth)
        }

        // The window behind a modal dialog is dimmed visibly on the dark appearance too.
        function test_dimShowsInDark() {
            Theme.appTheme = AppTheme.Dark
            const dialog = opened({ tag: "dialog", component: dialogComponent })
            const overlay = root.Overlay.overlay
            let dim = null
            for (let i = 0; i < overlay.children.length; ++i) {
                const child = overlay.children[i]
                if (child.color !== undefined && child.width === overlay.width && child.height === overlay.height)
                    dim = child
            }
            verify(dim)
            verify(dim.color.a >= 0.4, "alpha " + dim.color.a)
        }
    }

    GuardedTestCase {
        name: "DestructiveCommands"
        when: windowShown

        // What removes a message for good is written in red; the other commands are not.
        function test_colour_data() {
            return [
                { tag: "delete for everyone", entries: ["reply", "copy", "delete"], text: "Elimina per tutti…", red: true },
                { tag: "discard unsent", entries: ["retry", "discard"], text: "Elimina", red: true },
                { tag: "reply", entries: ["reply", "copy", "delete"], text: "Rispondi", red: false },
                { tag: "retry", entries: ["retry", "discard"], text: "Riprova a inviare", red: false },
            ]
        }

        function test_colour(data) {
            const menu = createTemporaryObject(messageMenuComponent, root, { entries: data.entries })
            menu.open()
            tryVerify(() => menu.opened)
            let item = null
            for (let i = 0; i < menu.count; ++i) {
                if (menu.itemAt(i).text === data.text)
                    item = menu.itemAt(i)
            }
            verify(item)
            const title = root.findVisible(item.contentItem, child => child.text === data.text)
            verify(title)
            verify(Qt.colorEqual(title.color, data.red ? Colors.redText : Colors.text), String(title.color))
        }

        function cleanup() { Theme.appTheme = AppTheme.System }

        // Every confirmation of what cannot be undone asks it with the same filled red
        // button, in both appearances.
        function test_confirmationsShareOneStyle_data() {
            const rows = []
            for (const theme of [AppTheme.Light, AppTheme.Dark]) {
                const appearance = theme === AppTheme.Light ? "light" : "dark"
                rows.push({ tag: "delete for everyone, " + appearance, theme: theme,
                            component: deleteConfirmation, button: "confirmDelete" })
                rows.push({ tag: "leave a group, " + appearance, theme: theme,
                            component: leaveConfirmation, button: "confirmLeave" })
                rows.push({ tag: "sign out, " + appearance, theme: theme,
                            component: signOutConfirmation, button: "confirmSignOut" })
            }
            return rows
        }

        function test_confirmationsShareOneStyle(data) {
            Theme.appTheme = data.theme
            const dialog = createTemporaryObject(data.component, root)
            dialog.open()
            tryVerify(() => dialog.opened)
            const button = findChild(dialog.contentItem, data.button)
            verify(button)
            const title = root.findVisible(button.contentItem, child => child.text === button.text)
            verify(Qt.colorEqual(title.color, "white"), String(title.color))
            verify(Qt.colorEqual(button.background.color, Colors.redFill), String(button.background.color))
        }
    }

    GuardedTestCase {
        name: "ServerTexts"
        when: windowShown

        // The items that draw `text` as letters: texts and labels, and text inputs. A
        // no-break space, which holds two words on one line, looks like a space.
        function showing(item, text, found) {
            if (!item.visible)
                return found
            const shown = typeof item.text === "string" ? item.text.replace(/\u00a0/g, " ") : item.text
            if (shown === text && (item.textFormat !== undefined || item.echoMode !== undefined))
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                showing(item.children[i], text, found)
            return found
        }

        // Names and other texts of the server are drawn as written wherever the
        // program's controls and shared pieces show them, never read as markup.
        function test_drawnAsWritten_data() {
            return [
                { tag: "label", component: markedLabel },
                { tag: "menu item", component: markedMenu, popup: true },
                { tag: "tooltip", component: markedToolTip, popup: true },
                { tag: "dialog title", component: markedDialog, popup: true },
                { tag: "combo box", component: markedCombo },
                { tag: "combo box list", component: markedCombo, list: true },
                { tag: "button", component: markedAppButton },
                { tag: "form button", component: markedFormButton },
                { tag: "link button", component: markedLinkButton },
                { tag: "header bar", component: markedHeader, count: 2 },
                { tag: "empty content", component: markedEmpty, count: 2 },
                { tag: "form section", component: markedSection, count: 2 },
                { tag: "segmented control", component: markedSegments },
            ]
        }

        function test_drawnAsWritten(data) {
            let shown = createTemporaryObject(data.component, root)
            if (data.list)
                shown = shown.popup
            if (data.popup || data.list) {
                shown.open()
                tryVerify(() => shown.opened)
                shown = shown.background.parent
            }
            const texts = showing(shown, root.markup, [])
            compare(texts.length, data.count === undefined ? 1 : data.count)
            for (const text of texts) {
                if (text.textFormat !== undefined)
                    compare(text.textFormat, Text.PlainText)
            }
        }
    }

    GuardedTestCase {
        name: "FocusRing"
        when: windowShown

        function ring(control) {
            return root.findVisible(control, item => item.objectName === "focusRing")
        }

        // A control reached with the keyboard shows the ring; one clicked with the
        // mouse does not.
        function test_keyboardOnly_data() {
            return [
                { tag: "button", component: focusAppButton },
                { tag: "icon button", component: focusIconButton },
                { tag: "form button", component: focusFormButton },
                { tag: "link button", component: focusLinkButton },
                { tag: "segment", component: focusSegments, segment: true },
                { tag: "combo box", component: focusCombo },
            ]
        }

        function test_keyboardOnly(data) {
            const made = createTemporaryObject(data.component, root, { x: 20, y: 20 })
            const control = data.segment ? root.findVisible(made, item => item.checkable === true) : made
            waitForRendering(made)
            mouseClick(control)
            verify(control.activeFocus)
            verify(!ring(control))
            if (control.popup)
                control.popup.close()

            control.focus = false
            control.forceActiveFocus(Qt.TabFocusReason)
            verify(control.visualFocus)
            verify(ring(control))
        }
    }

    GuardedTestCase {
        name: "Accessibility"
        when: windowShown

        SignalSpy {
            id: clicks
            signalName: "clicked"
        }

        // A button is named for assistive technology, a symbol-only one too, and
        // pressing it from there does what a click does, unless it is disabled.
        function test_pressedLikeAClick_data() {
            return [
                { tag: "button", component: focusAppButton, name: "Annulla" },
                { tag: "symbol-only button", component: symbolOnlyButton, name: "Chiudi" },
                { tag: "icon button", component: focusIconButton, name: "Chiudi" },
                { tag: "form button", component: focusFormButton, name: "Esci dal gruppo" },
                { tag: "link button", component: focusLinkButton, name: "Riprova ora" },
            ]
        }

        function test_pressedLikeAClick(data) {
            const button = createTemporaryObject(data.component, root)
            compare(button.Accessible.role, Accessible.Button)
            compare(button.Accessible.name, data.name)
            clicks.clear()
            clicks.target = button
            button.Accessible.pressAction()
            compare(clicks.count, 1)
            button.enabled = false
            button.Accessible.pressAction()
            compare(clicks.count, 1)
        }

        function test_iconButtonCannotGoUnnamed() {
            let made = null
            try {
                made = Qt.createQmlObject('import Quillo; IconButton { symbol: "xmark" }', root)
            } catch (error) {
                verify(String(error).indexOf("label") >= 0, String(error))
            }
            verify(made === null)
        }
    }

    GuardedTestCase {
        name: "Targets"
        when: windowShown

        // Symbol-only buttons draw their symbol at 16 px at least on a target of 24 px
        // at least, the search field's clear button included.
        function test_symbolButtons_data() {
            return [
                { tag: "icon button", component: focusIconButton, name: "Chiudi" },
                { tag: "search field's clear button", component: searchField, name: "Cancella la ricerca" },
            ]
        }

        function test_symbolButtons(data) {
            const made = createTemporaryObject(data.component, root)
            waitForRendering(made)
            const button = root.findVisible(made, item => item.Accessible.name === data.name)
            verify(button)
            verify(button.width >= 24 && button.height >= 24, button.width + "x" + button.height)
            const symbol = root.findVisible(button, item => item.name === button.symbol && item.size !== undefined)
            verify(symbol.size >= 16, "symbol " + symbol.size)
        }
    }

    GuardedTestCase {
        name: "MenuButton"
        when: windowShown

        // The button that opened a menu looks pressed while the menu is open, and its
        // tooltip does not stay over the menu's first row.
        function test_tooltipMakesWayForTheMenu() {
            const button = createTemporaryObject(menuButton, root, { x: 300, y: 20 })
            waitForRendering(button)
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(() => button.ToolTip.toolTip.visible && button.ToolTip.toolTip.text === "Menu principale", 3000)
            verify(!button.down)
            mouseClick(button)
            tryVerify(() => button.menu.opened)
            verify(button.hovered)
            tryVerify(() => !button.ToolTip.toolTip.visible)
            verify(button.down)
            button.menu.close()
            tryVerify(() => !button.menu.visible)
            verify(!button.down)
        }
    }

    GuardedTestCase {
        name: "ShortText"
        when: windowShown

        // The short texts of the screens, at every width they may be given, end on a
        // line that holds their last two words at least, never one word alone; where the
        // two do not fit on one line, it holds the whole last word.
        function test_noWordAloneOnTheLastLine_data() {
            return [
                { tag: "client home, no conversation", size: 13,
                  text: "Il tuo account non è ancora collegato a una conversazione. Contatta lo staff." },
                { tag: "delete confirmation", size: 13, text: "Al suo posto tutti vedranno «Messaggio eliminato»." },
                { tag: "request", size: 13,
                  text: "Raccontaci di cosa hai bisogno: ti rispondiamo in questa chat. Con la password ritrovi la conversazione quando vuoi." },
                { tag: "invitation", size: 13, text: "Lo staff ti ha mandato un codice: usalo per creare il tuo account." },
                { tag: "sidebar, no result", size: 16, text: "Nessun risultato per «fattura»" },
                { tag: "sidebar, no result, long word", size: 16,
                  text: "Nessun risultato per «impermeabilizzazione»" },
                { tag: "sidebar, no result, advice", size: 12, text: "Controlla l'ortografia o prova con un'altra ricerca." },
                { tag: "unreadable photo", size: 11, text: "Questa immagine non si apre: prova con una foto JPEG o PNG." },
            ]
        }

        function test_noWordAloneOnTheLastLine(data) {
            const label = createTemporaryObject(shortText, root, { content: data.text })
            label.font.pixelSize = data.size
            let last = null
            label.lineLaidOut.connect(line => { if (line.isLast) last = line.implicitWidth })
            const words = data.text.split(" ")
            lastWords.font = label.font
            lastWords.text = words.slice(-2).join(" ")
            const lastTwoWidth = lastWords.advanceWidth
            lastWords.text = words[words.length - 1]
            const lastWidth = lastWords.advanceWidth
            for (let width = 200; width <= 440; width += 4) {
                last = null
                label.width = width
                label.forceLayout()
                verify(last !== null)
                const held = lastTwoWidth <= width ? lastTwoWidth : lastWidth
                if (label.lineCount > 1)
                    verify(last >= held - 0.5,
                           "at " + width + ": the last line is " + last + " wide, its words " + held)
            }
            compare(label.Accessible.name, data.text)
        }
    }
}
