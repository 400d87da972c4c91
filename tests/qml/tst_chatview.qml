import QtQuick
import QtQuick.Controls
import QtTest
import Quillo
import QuilloTest

// The chat screen over a scripted peer: following new messages, the new-message count,
// an older page that leaves the reader's place alone, a reused row, the composer's
// keys, the search bar, the context menu of each kind of message and the banner's
// countdown.
Item {
    id: root
    width: 480
    height: 560

    Component {
        id: fixtureComponent
        ChatFixture {}
    }
    Component {
        id: bodyComponent
        ChatBody {
            width: root.width
            height: root.height
        }
    }
    Component {
        id: chatViewComponent
        ChatView {
            width: root.width
            height: root.height - 40
            y: 40
        }
    }
    Component {
        id: searchToggleComponent
        ChatSearchToggle {}
    }
    Component {
        id: actionsComponent
        MessageActions {}
    }
    Component {
        id: menuComponent
        MessageMenu {}
    }
    Component {
        id: deleteComponent
        DeleteConfirmation {}
    }
    Component {
        id: alertComponent
        ErrorAlert { text: "Non sei collegato al server." }
    }
    SignalSpy {
        id: confirmedSpy
        signalName: "confirmed"
    }
    Component {
        id: bannerComponent
        ConnectionBanner { width: root.width }
    }

    TextMetrics {
        id: metrics
    }

    GuardedTestCase {
        id: test
        name: "ChatView"
        when: windowShown


        function openChat(messages, cached, readUpTo) {
            const fixture = createTemporaryObject(fixtureComponent, root)
            verify(fixture.start(messages, cached, readUpTo === undefined ? -1 : readUpTo))
            const body = createTemporaryObject(bodyComponent, root,
                                               { model: fixture.model, conversationID: fixture.conversationID })
            waitForRendering(body)
            return { fixture: fixture, body: body, list: body.list, view: body.list.view }
        }
        function rowItem(view, key) {
            const index = view.model.indexOfKey(key)
            return index < 0 ? null : view.itemAtIndex(index)
        }
        function settle(list) {
            tryVerify(() => !list.view.moving && !list.view.flicking, 2000)
            wait(300) // let the follow animation run out
        }

        // The first frame makes only the rows in view; once it is out, rows beyond the
        // view are made too, so that scrolling finds them ready.
        function test_rowsBeyondTheViewFollowTheFirstFrame() {
            const chat = openChat(60, 60)
            const above = () => Array.from(chat.view.contentItem.children).filter(
                              (row) => row.objectName.startsWith("row-")
                                       && row.y + row.height < chat.view.contentY).length
            tryVerify(() => above() > 0)
        }

        function test_followsNewMessagesAtTheBottom() {
            const chat = openChat(30, 30)
            verify(chat.list.atBottom)
            for (let i = 0; i < 5; ++i)
                chat.fixture.receive("nuovo " + i, "u2")
            tryCompare(chat.body.timeline, "lastSeq", 35)
            settle(chat.list)
            verify(chat.list.atBottom)
            compare(chat.list.distanceToBottom <= 1, true, "the follow lands on the bottom marker")
            compare(chat.body.timeline.newCount, 0)
        }

        // Whatever grows below the last message while the reader is at the bottom, the
        // bottom stays in view; a reader further up is left where they are.
        function test_keepsTheBottomWhenSomethingBelowGrows_data() {
            return [
                { tag: "typing row", growth: "typing", reading: false },
                { tag: "composer lines", growth: "lines", reading: false },
                { tag: "reply banner", growth: "reply", reading: false },
                { tag: "typing row, reading older", growth: "typing", reading: true },
            ]
        }
        function test_keepsTheBottomWhenSomethingBelowGrows(data) {
            const chat = openChat(40, 40)
            settle(chat.list)
            if (data.reading) {
                chat.view.contentY -= 300
                tryVerify(() => !chat.list.atBottom)
            }
            const before = chat.view.contentY
            const inset = chat.list.bottomInset
            if (data.growth === "typing") {
                chat.fixture.typing("u2", true)
                tryVerify(() => findChild(chat.body, "typingRow") !== null)
            } else if (data.growth === "lines") {
                for (let i = 0; i < 4; ++i)
                    keyClick(Qt.Key_Return, Qt.ShiftModifier)
                tryVerify(() => chat.list.bottomInset > inset)
            } else {
                chat.body.composer.reply(chat.body.timeline.data(chat.body.timeline.index(1, 0), TimelineModel.KeyRole))
                tryVerify(() => chat.list.bottomInset > inset)
            }
            if (data.reading) {
                wait(300)
                compare(chat.view.contentY, before)
                verify(!chat.list.atBottom)
            } else {
                tryVerify(() => Math.abs(chat.list.distanceToBottom) <= 1)
                verify(chat.list.atBottom)
                const marker = findChild(chat.body, "fondo")
                verify(marker.mapToItem(chat.view, 0, 0).y <= chat.view.height - chat.list.bottomInset,
                       "the bottom marker shows above the composer")
            }
        }

        function test_countsNewMessagesWhileReadingOlderOnes() {
            const chat = openChat(40, 40)
            chat.view.positionViewAtEnd() // bottom to top: the end is the oldest
            tryVerify(() => !chat.list.atBottom)
            const before = chat.view.contentY
            chat.fixture.receive("uno", "u2")
            chat.fixture.receive("due", "u3")
            tryCompare(chat.body.timeline, "newCount", 2)
            compare(chat.view.contentY, before, "arrivals leave the position alone")
            const button = findChild(chat.body, "toBottom")
            compare(button.Accessible.name, "Torna in fondo, 2 nuovi")
            tryVerify(() => button.visible && button.scale === 1)
            mouseClick(button)
            tryVerify(() => chat.list.atBottom)
            tryCompare(chat.body.timeline, "newCount", 0)
            compare(button.Accessible.name, "Torna in fondo")
        }

        function test_olderPageHoldsThePosition() {
            const chat = openChat(150, 30)
            verify(chat.body.timeline.hasMoreHistory)
            // The oldest message on screen (the last row is its day's separator).
            const oldest = chat.body.timeline.data(chat.body.timeline.index(chat.body.timeline.count - 2, 0),
                                                   TimelineModel.KeyRole)
            chat.view.positionViewAtEnd()
            // The top row came into view: the next older page is asked for and arrives.
            tryVerify(() => chat.body.timeline.count > 100, 5000)
            const row = rowItem(chat.view, oldest)
            verify(row)
            const y = row.y - chat.view.contentY
            verify(y > -row.height && y < chat.view.height, "the rows read before stay in view")
            wait(100)
            compare(row.y - chat.view.contentY, y)
        }

        // Rows scrolled away are reused for other messages: what one message had open
        // does not come along.
        function test_reusedRowLeavesItsMessageBehind() {
            const chat = openChat(60, 60)
            // Not the newest: the list keeps its current row, the first, for good.
            const row = chat.view.itemAtIndex(4)
            const key = row.key
            const bubble = findChild(row, "message-" + key)
            verify(bubble)
            bubble.showsEmoji = true
            bubble.showsInfo = true
            // Upwards a little at a time: rows leaving at the bottom come back at the top.
            for (let step = 0; step < 100 && row.key === key; ++step) {
                chat.view.contentY -= 60
                wait(10)
            }
            verify(row.key !== key, "the row now shows another message")
            compare(findChild(row, "message-" + row.key), bubble, "the same bubble")
            compare(bubble.showsEmoji, false)
            compare(bubble.showsInfo, false)
        }

        // A tap on a quote whose message is not cached asks the server for history at
        // once, also when more cached messages are waiting outside the rows.
        function test_quoteOfAnUncachedMessageAsksForHistory() {
            const chat = openChat(420, 260)
            chat.fixture.receiveReply("a proposito di quello", 5)
            tryCompare(chat.body.timeline, "lastSeq", 421)
            settle(chat.list)
            const key = chat.body.timeline.data(chat.body.timeline.index(0, 0), TimelineModel.KeyRole)
            const quote = findChild(findChild(chat.body, "message-" + key), "quote")
            verify(quote)
            const asked = chat.fixture.historyRequests()
            mouseClick(quote)
            tryVerify(() => chat.fixture.historyRequests() === asked + 1, 2000, "one tap, one request")
        }

        // Sequence numbers past 32 bits reach the rows, the row's actions, a quote's jump
        // and the information popover whole.
        function test_largeSequenceNumbers() {
            const fixture = createTemporaryObject(fixtureComponent, root, { firstSeq: 5000000001 })
            verify(fixture.start(6, 6))
            const body = createTemporaryObject(bodyComponent, root,
                                               { model: fixture.model, conversationID: fixture.conversationID })
            fixture.receiveReply("a proposito", 5000000001)
            tryCompare(body.timeline, "lastSeq", 5000000007)
            waitForRendering(body)
            const newest = body.list.view.itemAtIndex(0)
            compare(newest.model.seq, 5000000007)
            compare(newest.model.quoteSeq, 5000000001)
            const newestBubble = findChild(newest, "message-" + newest.key)
            compare(newestBubble.ensureHost().actions.seq, 5000000007)

            mouseClick(findChild(newest, "quote"))
            const quoted = body.timeline.data(body.timeline.index(body.timeline.indexOfSeq(5000000001), 0),
                                              TimelineModel.KeyRole)
            compare(body.list.flashedKey, quoted)

            // One's own message, its information popover.
            const own = body.list.view.itemAtIndex(body.timeline.indexOfSeq(5000000006))
            const bubble = findChild(own, "message-" + own.key)
            bubble.showsInfo = true
            const info = findChild(bubble, "messageInfo")
            verify(info)
            compare(info.seq, 5000000006)
        }

        // A name is shown as written, never read as markup (nothing bold, no image
        // fetched): in the author line, the quote, the typing row and the reply banner.
        function test_namesShowAsWritten() {
            const name = "<b>Anna</b> <img src=\"http://127.0.0.1:1/x.png\">"
            const fixture = createTemporaryObject(fixtureComponent, root)
            verify(fixture.start(4, 4, -1, true))
            fixture.rename("u2", name)
            fixture.receiveReply("rispondo", 3, "u3")
            fixture.receive("anche io", "u2")
            fixture.typing("u2", true)
            const body = createTemporaryObject(bodyComponent, root,
                                               { model: fixture.model, conversationID: fixture.conversationID })
            tryCompare(body.timeline, "lastSeq", 6)
            tryVerify(() => body.timeline.typingText.length > 0)
            body.composer.reply(body.timeline.data(body.timeline.index(0, 0), TimelineModel.KeyRole))
            waitForRendering(body)

            const shown = [
                findChild(body.list.view.itemAtIndex(0), "authorLine"),
                findChild(body.list.view.itemAtIndex(1), "quoteAuthor"),
                findChild(body, "typingNotice"),
                findChild(body, "bannerTitle"),
            ]
            const expected = [name, name, "<b>Anna</b> sta scrivendo…", "Rispondi a " + name]
            for (let i = 0; i < shown.length; ++i) {
                verify(shown[i], "text " + i)
                compare(shown[i].text, expected[i])
                metrics.font = shown[i].font
                metrics.text = expected[i]
                verify(shown[i].implicitWidth >= metrics.advanceWidth - 1, "the tags are drawn as text: " + expected[i])
            }
        }

        function test_opensAtTheUnreadDivider() {
            const chat = openChat(60, 60, 20)
            tryVerify(() => rowItem(chat.view, "non-letti") !== null)
            const divider = rowItem(chat.view, "non-letti")
            tryVerify(() => Math.abs(divider.mapToItem(chat.view, 0, 0).y - chat.view.topMargin) < 2)
            compare(chat.body.timeline.unreadAfter, 20)
            verify(!chat.list.atBottom)
        }

        function test_composerKeys() {
            const chat = openChat(2, 2)
            const field = findChild(chat.body, "composerField")
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_C)
            keyClick(Qt.Key_I)
            keyClick(Qt.Key_Return, Qt.AltModifier)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return, Qt.ShiftModifier)
            keyClick(Qt.Key_O)
            compare(field.text, "ci\na\no")
            compare(chat.fixture.model.draft("c"), "ci\na\no")
            keyClick(Qt.Key_Return)
            compare(field.text, "")
            tryCompare(chat.body.timeline, "lastSeq", 3)
            compare(chat.body.timeline.data(chat.body.timeline.index(0, 0), TimelineModel.TextRole), "ci\na\no")

            // Up in the empty field edits the message just sent; Escape drops the edit.
            tryVerify(() => chat.body.timeline.data(chat.body.timeline.index(0, 0), TimelineModel.CanChangeRole) !== undefined)
            keyClick(Qt.Key_Escape)
            compare(chat.body.composer.isEditing, false)
        }

        // A no-break space (AltGr+Space on an Italian keyboard) stays one, in the draft,
        // in the field after the draft comes back, and in the message sent.
        function test_keepsTheTextAsTyped() {
            const chat = openChat(2, 2)
            const field = findChild(chat.body, "composerField")
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_A)
            keyClick("\u00a0")
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_C)
            compare(chat.fixture.model.draft("c"), "a\u00a0cb")
            compare(field.cursorPosition, 3, "typing leaves the caret where it was")
            keyClick(Qt.Key_Return)
            tryCompare(chat.body.timeline, "lastSeq", 3)
            compare(chat.body.timeline.data(chat.body.timeline.index(0, 0), TimelineModel.TextRole), "a\u00a0cb")
        }

        function test_searchBar() {
            const chat = openChat(12, 12)
            keySequence("Ctrl+F")
            const field = findChild(chat.body, "searchField")
            verify(field)
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_1)
            const status = findChild(chat.body, "searchStatus")
            // "messaggio 1", "messaggio 10", "messaggio 11", "messaggio 12"
            compare(status.text, "4 di 4")
            keyClick(Qt.Key_Return)
            compare(status.text, "3 di 4")
            compare(chat.body.timeline.highlight, "1")
            keyClick(Qt.Key_X)
            compare(status.text, "Nessun risultato")
            keyClick(Qt.Key_Escape)
            compare(chat.body.search.searching, false)
            compare(chat.body.search.query, "")
            compare(chat.body.timeline.highlight, "")
        }

        function test_menuItems_data() {
            return [
                { tag: "someone else's", seq: 4, isDeleted: false, canChange: false, isMine: false, isFailed: false,
                  items: ["Reagisci", "Rispondi", "Copia il testo"] },
                { tag: "own, recent", seq: 4, isDeleted: false, canChange: true, isMine: true, isFailed: false,
                  items: ["Reagisci", "Rispondi", "Copia il testo", "Modifica", "Info messaggio…", "-",
                          "Elimina per tutti…"] },
                { tag: "own, a day old", seq: 4, isDeleted: false, canChange: false, isMine: true, isFailed: false,
                  items: ["Reagisci", "Rispondi", "Copia il testo", "Info messaggio…"] },
                { tag: "sending", seq: 0, isDeleted: false, canChange: false, isMine: true, isFailed: false,
                  items: ["Copia il testo"] },
                { tag: "refused", seq: 0, isDeleted: false, canChange: false, isMine: true, isFailed: true,
                  items: ["Copia il testo", "-", "Riprova a inviare", "Elimina"] },
                { tag: "deleted", seq: 4, isDeleted: true, canChange: false, isMine: true, isFailed: false,
                  items: [] },
            ]
        }
        function test_menuItems(data) {
            const actions = createTemporaryObject(actionsComponent, root)
            const menu = createTemporaryObject(menuComponent, root, {
                entries: actions.menuFor(data.seq, data.isDeleted, data.canChange, data.isMine, data.isFailed),
                emojis: actions.quickReactions,
                myReaction: "👍"
            })
            menu.open()
            const shown = []
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                if (!item.visible)
                    continue
                shown.push(item.subMenu ? item.subMenu.title : (item.text === undefined ? "-" : item.text))
            }
            compare(shown, data.items)
            if (data.items.indexOf("Reagisci") >= 0) {
                const reactions = menu.menuAt(0)
                compare(reactions.count, 6)
                compare(reactions.itemAt(0).text, "👍  (togli)")
                compare(reactions.itemAt(1).text, "❤️")
            }
        }

        // A deleted message offers nothing: a right click opens no menu, and the next
        // click reaches what it is meant for.
        function test_deletedMessageOpensNoMenu() {
            const chat = openChat(6, 6)
            chat.fixture.deleteMessage(5)
            const key = chat.body.timeline.data(chat.body.timeline.index(chat.body.timeline.indexOfSeq(5), 0),
                                                TimelineModel.KeyRole)
            tryVerify(() => chat.body.timeline.data(chat.body.timeline.index(chat.body.timeline.indexOfSeq(5), 0),
                                                    TimelineModel.IsDeletedRole))
            const bubble = findChild(chat.body, "message-" + key)
            mouseClick(findChild(bubble, "bubble"), 20, 10, Qt.RightButton)
            compare(bubble.menu, null)
            chat.list.focusMessages()
            const field = findChild(chat.body, "composerField")
            verify(!field.activeFocus)
            mouseClick(field)
            verify(field.activeFocus)
        }

        // The view takes the model's changes once per frame: keys that come before it
        // has caught up reach the message just come, the newest, not the row that
        // showed the newest place a moment ago.
        function test_focusFindsTheMessageBeforeTheViewCatchesUp() {
            const chat = openChat(6, 6)
            const timeline = chat.body.timeline
            verify(chat.list.focusMessages())
            const newest = () => timeline.data(timeline.index(0, 0), TimelineModel.KeyRole)
            compare(chat.body.Window.activeFocusItem.objectName, "message-" + newest())
            const field = findChild(chat.body, "composerField")
            field.forceActiveFocus()
            const back = () => chat.list.focusMessages()
            timeline.rowsInserted.connect(back)
            chat.fixture.receive("Eccomi", "u2")
            tryCompare(timeline, "lastSeq", 7)
            timeline.rowsInserted.disconnect(back)
            compare(timeline.data(timeline.index(0, 0), TimelineModel.TextRole), "Eccomi")
            compare(chat.body.Window.activeFocusItem.objectName, "message-" + newest())
        }

        // A bubble takes its text's own width, its widest line or its last one with the
        // footer after it, up to the widest a bubble may get.
        function test_bubbleHugsItsText_data() {
            return [
                { tag: "a word", text: "Ok", limit: Number.POSITIVE_INFINITY, widest: 120 },
                { tag: "a link", text: "vedi orvel.it", limit: Number.POSITIVE_INFINITY, widest: 200 },
                { tag: "many lines, held to the limit", text: "parola ".repeat(60), limit: 200, widest: 200 },
                { tag: "two lines, the footer after the last", text: "Buongiorno, avete ricevuto le planimetrie che vi ho mandato?",
                  limit: 300, widest: 300 },
            ]
        }
        function test_bubbleHugsItsText(data) {
            const chat = openChat(3, 3)
            // The list's column, for a bubble of at most `limit`: the row's margins and
            // the room kept free beside the bubble.
            chat.list.readingWidth = data.limit + 2 * 18 + 80 + 6
            chat.fixture.receive(data.text, "u2")
            tryCompare(chat.body.timeline, "lastSeq", 4)
            waitForRendering(chat.body)
            const row = chat.view.itemAtIndex(0)
            const frame = findChild(row, "message-" + row.key).frame
            const text = findChild(frame, "messageText")
            verify(frame.width <= data.widest, "bubble " + frame.width)
            // Text, padding and at most a footer's room: no slack beyond that.
            verify(frame.width - 24 <= text.contentWidth + 70, "bubble " + frame.width + ", text " + text.contentWidth)
            verify(frame.width - 24 >= text.contentWidth, "bubble " + frame.width + ", text " + text.contentWidth)
        }

        // The header bar's toggle opens and closes the search of the screen it stands
        // over, and says so.
        function test_headerSearchToggle() {
            const fixture = createTemporaryObject(fixtureComponent, root)
            verify(fixture.start(6, 6, -1))
            const chat = createTemporaryObject(chatViewComponent, root,
                                               { model: fixture.model, conversationID: fixture.conversationID })
            const toggle = createTemporaryObject(searchToggleComponent, root, { chat: chat })
            waitForRendering(chat)
            compare(toggle.help, "Cerca nella chat (Ctrl+F)")
            compare(toggle.Accessible.checked, false)
            mouseClick(toggle)
            compare(chat.searching, true)
            compare(chat.body.search.searching, true)
            compare(toggle.Accessible.checked, true)
            mouseClick(toggle)
            compare(chat.searching, false)
        }

        // A right click on a bubble opens its menu, wherever the list is scrolled.
        function test_rightClickOpensTheMenu() {
            const chat = openChat(30, 30)
            const key = chat.body.timeline.data(chat.body.timeline.index(chat.body.timeline.indexOfSeq(29), 0),
                                                TimelineModel.KeyRole)
            const bubble = findChild(chat.body, "message-" + key)
            mouseClick(findChild(bubble, "bubble"), 20, 10, Qt.RightButton)
            verify(bubble.menu !== null)
            tryVerify(() => bubble.menu.opened)
            bubble.menu.close()
        }

        // Each dialog opens on the button that changes nothing; Return there, like
        // Escape, closes it without deleting.
        function test_dialogsOpenOnTheirSafeButton_data() {
            return [
                { tag: "delete confirmation, Return", component: deleteComponent, safe: "cancelDelete", key: Qt.Key_Return },
                { tag: "delete confirmation, Escape", component: deleteComponent, safe: "cancelDelete", key: Qt.Key_Escape },
                { tag: "error alert", component: alertComponent, safe: "closeAlert", key: Qt.Key_Return },
            ]
        }
        function test_dialogsOpenOnTheirSafeButton(data) {
            const dialog = createTemporaryObject(data.component, root)
            confirmedSpy.clear()
            confirmedSpy.target = data.component === deleteComponent ? dialog : null
            dialog.open()
            tryVerify(() => dialog.opened)
            tryVerify(() => findChild(dialog.contentItem, data.safe).activeFocus)
            keyClick(data.key)
            tryVerify(() => !dialog.visible)
            compare(confirmedSpy.count, 0)
        }

        function test_bannerCountsDown() {
            const fixture = createTemporaryObject(fixtureComponent, root)
            fixture.startUnreachable()
            const banner = createTemporaryObject(bannerComponent, root, { session: fixture.model.session })
            const line = () => findChild(banner, "bannerText").text
            tryVerify(() => line().startsWith("Connessione persa. Nuovo tentativo tra "), 5000)
            const seconds = () => parseInt(line().slice("Connessione persa. Nuovo tentativo tra ".length))
            verify(line().endsWith(" s."))
            const first = seconds()
            verify(first > 0 && first <= 60)
            // It counts down by itself, with no change of the status.
            tryVerify(() => seconds() < first, 3000)
            verify(banner.height > 0)
            compare(findChild(banner, "bannerAction").text, "Riprova ora")
        }

        // The line's text stays put as the spinner of an attempt takes the symbol's place.
        function test_bannerTextKeepsItsPlace() {
            const fixture = createTemporaryObject(fixtureComponent, root)
            verify(fixture.start(2, 2))
            const banner = createTemporaryObject(bannerComponent, root, { session: fixture.model.session })
            fixture.fallSilent()
            const text = () => findChild(banner, "bannerText")
            const textX = () => text().mapToItem(banner, 0, 0).x
            tryVerify(() => text() !== null && text().text.startsWith("Connessione persa."), 5000)
            waitForRendering(banner)
            const besideSymbol = textX()
            mouseClick(findChild(banner, "bannerAction"))
            tryVerify(() => text().text === "Collegamento al server…", 5000)
            waitForRendering(banner)
            compare(textX(), besideSymbol)
        }
    }
}
