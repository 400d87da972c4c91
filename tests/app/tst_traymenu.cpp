// The tray item: its menu for each state of the session, the unread total on its icon
// and in its tooltip, the menu it builds, where its commands lead, and what the
// desktop's tray host hears of one incoming message, over Qt's own D-Bus tray on a
// display and a session bus of the test's own.

#include "AppModelFixture.h"
#include "ChatStateFixture.h"
#include "FakeStatusNotifierWatcher.h"
#include "OwnDesktop.h"
#include "model/MenuBarContent.h"
#include "model/MenuBarItem.h"
#include "platform/TrayItem.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace ChatStateFixture;
using Command = TrayMenuEntry::Command;

namespace {

// Path and interface where Qt's D-Bus tray exports its context menu. Host both listens and calls
// there, so the two must match what Qt publishes or no signal is ever counted.
const QString menuPath = u"/MenuBar"_s;
const QString menuInterface = u"com.canonical.dbusmenu"_s;

// The tail of the expected menus, in the notation of lines(): a command is its title, "|" and its
// shortcut. The shortcut is in portable text, so it does not vary with the platform's own
// spelling.
const QStringList commands{u"Apri Quillo|Ctrl+O"_s, u"Impostazioni…|Ctrl+,"_s, u"---"_s, u"Esci da Quillo|Ctrl+Q"_s};

// Flattens entries to strings so that one QCOMPARE checks kind, title, order and target together.
// Plain text gets the prefix "text:", so it cannot pass for a command of the same title. The
// switch has no default: a new kind needs a case here, or its entries drop out of the result.
QStringList lines(const QList<TrayMenuEntry> &entries)
{
    QStringList shown;
    for (const TrayMenuEntry &entry : entries) {
        switch (entry.kind) {
        case TrayMenuEntry::Kind::Separator:
            shown.append(u"---"_s);
            break;
        case TrayMenuEntry::Kind::Text:
            shown.append(u"text:"_s + entry.title);
            break;
        case TrayMenuEntry::Kind::Command:
            // A conversation shows where it leads instead of a shortcut: "Chat 2 — 1 nuovo" for c2
            // becomes "Chat 2 — 1 nuovo @c2".
            shown.append(entry.command == Command::OpenConversation
                             ? entry.title + u" @"_s + entry.conversationID
                             : entry.title + u'|' + entry.shortcut.toString(QKeySequence::PortableText));
            break;
        }
    }
    return shown;
}

// "me" (Anna Bianchi) with conversations of the given unread counts, the first one's
// last message the newest.
ChatState withUnread(const QList<qint64> &unread)
{
    ChatState state;
    state.me = user(meID, u"Anna Bianchi"_s);
    state.users.insert(meID, *state.me);
    for (qsizetype i = 0; i < unread.size(); ++i) {
        const QString id = u"c"_s + QString::number(i + 1);
        Conversation made = conversation(id, 20);
        made.title = u"Chat "_s + QString::number(i + 1);
        // The last message is number 20, so a read mark at 20 minus the count leaves that many
        // unread: for 12 the mark is 8, and messages 9 to 20 are new. Counts above 20 would make
        // the mark negative.
        made.reads.insert(meID, 20 - unread.at(i));
        ChatMessage last = message(id, 20);
        // Each conversation is one second older than the one before (c1 at 12:00:00, c2 at
        // 11:59:59), which fixes the order the menu lists them in.
        last.sentAt = at(12, 0, 0).addSecs(-i);
        made.lastMessage = last;
        state.conversations.insert(id, made);
    }
    return state;
}

// A message arrives in `conversationID`, the newest of all; read at once where it shows.
ChatState received(ChatState state, const QString &conversationID, bool readAtOnce)
{
    // operator[] would add an empty conversation for an unknown id, so the id must be one that
    // withUnread() made.
    Conversation &arrived = state.conversations[conversationID];
    // The increment comes first, so the new message and the conversation's lastSeq agree: 20
    // becomes 21. With the read mark left alone, the unread count grows by one.
    ChatMessage last = message(conversationID, ++arrived.lastSeq);
    // Later than every time withUnread() hands out, the latest of which is 12:00:00, so the
    // conversation becomes the newest.
    last.sentAt = at(13, 0, 0);
    arrived.lastMessage = last;
    if (readAtOnce)
        arrived.reads.insert(meID, arrived.lastSeq);
    return state;
}

// Phase and connection are fixed, so two menus made here differ only through their chat state.
QList<TrayMenuEntry> menuOf(const ChatState &state)
{
    return MenuBarContent::entries(SessionPhase::signedIn(), ConnectionStatus::online(), state);
}

// One line of the menu as the host reads it: its id and its label ("---" for a separator).
struct Line {
    int id = 0;
    QString label;
};

// Unpacks the layout of a GetLayout reply: a structure of id, properties and an array of children,
// each child a variant holding a structure of the same shape. Only the root's direct children are
// read, which is enough for a menu without submenus.
QList<Line> linesOf(const QDBusArgument &layout)
{
    QList<Line> lines;
    int rootID = 0;
    QVariantMap rootProperties;
    layout.beginStructure();
    // The root's id and properties are not used, but reading is sequential: they have to be taken
    // out before the array of children can be reached.
    layout >> rootID >> rootProperties;
    layout.beginArray();
    while (!layout.atEnd()) {
        QDBusVariant child;
        layout >> child;
        // The child's structure has no registered C++ type, so the variant yields another
        // QDBusArgument to be read by hand.
        const auto item = child.variant().value<QDBusArgument>();
        Line line;
        QVariantMap properties;
        item.beginStructure();
        item >> line.id >> properties;
        item.endStructure();
        // An ordinary item may leave "type" out; the lookup then gives an invalid value, which is
        // not "separator", and the label is used.
        line.label = properties.value(u"type"_s) == u"separator"_s ? u"---"_s : properties.value(u"label"_s).toString();
        lines.append(line);
    }
    layout.endArray();
    layout.endStructure();
    return lines;
}

QStringList labelsOf(const QList<Line> &lines)
{
    QStringList labels;
    for (const Line &line : lines)
        labels.append(line.label);
    return labels;
}

// The same reduction for the entries handed to the tray, so that what was set and what the host
// read can be compared. Titles are taken as they are, which works because the ones used here
// contain no "&".
QStringList labelsOf(const QList<TrayMenuEntry> &entries)
{
    QStringList labels;
    for (const TrayMenuEntry &entry : entries)
        labels.append(entry.kind == TrayMenuEntry::Kind::Separator ? u"---"_s : entry.title);
    return labels;
}

// What a tray host hears of one item's menu, and reads of it.
class Host : public QObject
{
    Q_OBJECT

public:
    explicit Host(QString item)
        : m_item(std::move(item))
    {
        // Subscribes before anything is read. The counters run from here and are not reset by
        // read(), so a signal sent during the first read would count as well.
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.connect(m_item, menuPath, menuInterface, u"LayoutUpdated"_s, this, SLOT(layoutUpdated()));
        bus.connect(m_item, menuPath, menuInterface, u"ItemsPropertiesUpdated"_s, this, SLOT(propertiesUpdated()));
    }

    // LayoutUpdated tells a host that the structure of the menu changed; ItemsPropertiesUpdated
    // only that known items look different. The tests hold the tray to the cheaper one where the
    // lines stay the same.
    int layoutUpdates = 0;
    int propertiesUpdates = 0;

    // The whole menu, read once every signal sent before has arrived; empty on failure.
    QList<Line> read() const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(m_item, menuPath, menuInterface, u"GetLayout"_s);
        // From the root item (0), to full depth (-1), with every property (an empty list of
        // names).
        call << 0 << -1 << QStringList();
        // The tray item being asked lives in this same process, so the call must not block:
        // waiting on the spy runs the event loop in which the item answers.
        QDBusPendingCallWatcher answer(QDBusConnection::sessionBus().asyncCall(call));
        QSignalSpy finished(&answer, &QDBusPendingCallWatcher::finished);
        if (!answer.isFinished() && !finished.wait())
            return {};
        const QDBusMessage reply = answer.reply();
        // A good reply carries two values, the revision and the layout. Anything else gives an
        // empty list, which then fails the caller's comparison of labels.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
            return {};
        // Signals sent before the reply are delivered before it.
        QCoreApplication::processEvents();
        return linesOf(reply.arguments().at(1).value<QDBusArgument>());
    }

public Q_SLOTS:
    void layoutUpdated() { ++layoutUpdates; }
    void propertiesUpdated() { ++propertiesUpdates; }

private:
    QString m_item;
};

} // namespace

// The tests go from the inside out. The first ones check MenuBarContent's entries, badge and
// tooltip as plain values; menuOfTheItem() checks the QMenu that TrayItem builds from entries; the
// next three check MenuBarItem between an AppModel and the tray; oneIncomingMessage() reads the
// result over the bus. Each slot ending in _data supplies the rows of the slot it is named after,
// and initTestCase() has to succeed first because it provides the tray host.
class TestTrayMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void entries_data();
    void entries();
    void statusWord_data();
    void statusWord();
    void unreadTotal_data();
    void unreadTotal();
    void menuOfTheItem();
    void conversationCommand_data();
    void conversationCommand();
    void otherCommands();
    void followsTheSession();
    void oneIncomingMessage_data();
    void oneIncomingMessage();

private:
    // Made before any tray item: Qt asks for a host once.
    std::unique_ptr<FakeStatusNotifierWatcher> m_watcher;
};

void TestTrayMenu::initTestCase()
{
    // The watcher has a named connection of its own, apart from the sessionBus() that Host uses.
    // It is registered before isAvailable() is asked.
    m_watcher = std::make_unique<FakeStatusNotifierWatcher>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"watcher"_s));
    QVERIFY(m_watcher->isRegistered());
    QVERIFY(TrayItem::isAvailable());
}

void TestTrayMenu::cleanupTestCase()
{
    // Released here, while the QApplication in main() still exists.
    m_watcher.reset();
}

void TestTrayMenu::entries_data()
{
    QTest::addColumn<SessionPhase>("phase");
    QTest::addColumn<ChatState>("state");
    QTest::addColumn<QStringList>("expected");

    // Three states share this menu: signed out, signed in without a known user, and an upgrade
    // required. In the last the state does hold a user and an unread message, so the phase decides
    // before the state does.
    const QStringList signedOut = QStringList{u"text:Non hai effettuato l'accesso"_s, u"---"_s} + commands;
    QTest::newRow("signed out") << SessionPhase::signedOut() << ChatState() << signedOut;
    QTest::newRow("user not known yet") << SessionPhase::signedIn() << ChatState() << signedOut;
    QTest::newRow("upgrade required") << SessionPhase::upgradeRequired(12) << withUnread({1}) << signedOut;
    QTest::newRow("nothing to read")
        << SessionPhase::signedIn() << withUnread({0, 0})
        << QStringList{u"text:Anna Bianchi · collegato"_s, u"---"_s, u"text:Nessun messaggio da leggere"_s, u"---"_s}
               + commands;
    // c1 has nothing unread and is left out; the counts 1 and 12 cover singular and plural.
    QTest::newRow("one and twelve")
        << SessionPhase::signedIn() << withUnread({0, 1, 12})
        << QStringList{u"text:Anna Bianchi · collegato"_s, u"---"_s, u"Chat 2 — 1 nuovo @c2"_s,
                       u"Chat 3 — 12 nuovi @c3"_s, u"---"_s}
               + commands;
    QStringList firstEight{u"text:Anna Bianchi · collegato"_s, u"---"_s};
    // %1 occurs twice and the first arg() fills both places: i = 3 gives "Chat 3 — 4 nuovi @c3",
    // matching the count of 4 that the row below gives c3.
    for (int i = 1; i <= 8; ++i)
        firstEight.append(u"Chat %1 — %2 nuovi @c%1"_s.arg(i).arg(i + 1));
    QTest::newRow("nine unread: the first eight") << SessionPhase::signedIn()
                                                  << withUnread({2, 3, 4, 5, 6, 7, 8, 9, 10})
                                                  << firstEight + QStringList{u"---"_s} + commands;
    QStringList ninthMoves = firstEight;
    // Index 2 is Chat 1, after the status line and the separator. With c1 read, the limit of eight
    // leaves room for c9 and its 10 messages.
    ninthMoves.removeAt(2);
    ninthMoves.append(u"Chat 9 — 10 nuovi @c9"_s);
    QTest::newRow("one read: the ninth shows") << SessionPhase::signedIn()
                                               << withUnread({0, 3, 4, 5, 6, 7, 8, 9, 10})
                                               << ninthMoves + QStringList{u"---"_s} + commands;
}

void TestTrayMenu::entries()
{
    QFETCH(SessionPhase, phase);
    QFETCH(ChatState, state);
    QFETCH(QStringList, expected);

    QCOMPARE(lines(MenuBarContent::entries(phase, ConnectionStatus::online(), state)), expected);
}

void TestTrayMenu::statusWord_data()
{
    QTest::addColumn<ConnectionStatus>("status");
    QTest::addColumn<QString>("word");

    QTest::newRow("waiting") << ConnectionStatus::waiting(QDateTime::currentDateTimeUtc()) << u"riconnessione…"_s;
    QTest::newRow("offline") << ConnectionStatus::offline() << u"non collegato"_s;
    QTest::newRow("connecting") << ConnectionStatus::connecting() << u"collegamento…"_s;
    QTest::newRow("online") << ConnectionStatus::online() << u"collegato"_s;
}

void TestTrayMenu::statusWord()
{
    QFETCH(ConnectionStatus, status);
    QFETCH(QString, word);

    // An empty list still gives a signed-in user, only without conversations, so the first entry
    // is the status line.
    const QList<TrayMenuEntry> menu = MenuBarContent::entries(SessionPhase::signedIn(), status, withUnread({}));
    QCOMPARE(menu.first().title, u"Anna Bianchi · "_s + word);
}

void TestTrayMenu::unreadTotal_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("toolTip");

    // The badge is empty at zero and stops at "99+", while the tooltip keeps the exact number,
    // written 1250 with no thousands separator.
    QTest::newRow("none") << qint64(0) << u""_s << u"Quillo"_s;
    QTest::newRow("one") << qint64(1) << u"1"_s << u"Quillo: 1 messaggio da leggere"_s;
    QTest::newRow("99") << qint64(99) << u"99"_s << u"Quillo: 99 messaggi da leggere"_s;
    QTest::newRow("250, in full in the tooltip") << qint64(250) << u"99+"_s << u"Quillo: 250 messaggi da leggere"_s;
    QTest::newRow("1250 ungrouped") << qint64(1250) << u"99+"_s << u"Quillo: 1250 messaggi da leggere"_s;
}

void TestTrayMenu::unreadTotal()
{
    QFETCH(qint64, total);
    QFETCH(QString, badge);
    QFETCH(QString, toolTip);

    QCOMPARE(MenuBarContent::badge(total), badge);
    QCOMPARE(MenuBarContent::toolTip(total), toolTip);
}

void TestTrayMenu::menuOfTheItem()
{
    TrayItem tray;
    const QList<TrayMenuEntry> entries{TrayMenuEntry::text(u"Anna & Co · collegato"_s), TrayMenuEntry::separator(),
                                       TrayMenuEntry::conversation(u"Ferri & Figli — 1 nuovo"_s, u"c7"_s),
                                       TrayMenuEntry::action(u"Apri Quillo"_s, Command::ShowMainWindow,
                                                             QKeySequence(u"Ctrl+O"_s))};
    tray.setEntries(entries);
    const QList<QAction *> actions = tray.menu()->actions();
    QCOMPARE(actions.size(), 4);
    // An "&" is shown, not taken for a keyboard accelerator.
    QCOMPARE(actions.at(0)->text(), u"Anna && Co · collegato"_s);
    // Plain text is a disabled action: visible, but not to be chosen.
    QVERIFY(!actions.at(0)->isEnabled());
    QVERIFY(actions.at(1)->isSeparator());
    QCOMPARE(actions.at(2)->text(), u"Ferri && Figli — 1 nuovo"_s);
    QVERIFY(actions.at(2)->isEnabled());
    QCOMPARE(actions.at(3)->shortcut(), QKeySequence(u"Ctrl+O"_s));

    QSignalSpy chosen(&tray, &TrayItem::chosen);
    actions.at(2)->trigger();
    QCOMPARE(chosen.size(), 1);
    // The signal carries the whole entry, so whoever receives it knows the command and the
    // conversation without looking up a menu position.
    QCOMPARE(chosen.first().first().value<TrayMenuEntry>(), entries.at(2));

    // The same list leaves the menu as it is.
    tray.setEntries(entries);
    // This compares QAction pointers, not texts: a menu rebuilt with equal lines would fail.
    QCOMPARE(tray.menu()->actions(), actions);
}

void TestTrayMenu::conversationCommand_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<QStringList>("conversations");
    QTest::addColumn<QString>("selected");

    // With two conversations the workspace is shown and the selection moves to c2. A client with a
    // single conversation gets the client home, where the selection is not used and "kept" must
    // survive.
    QTest::newRow("workspace") << Role::Staff << QStringList{u"c1"_s, u"c2"_s} << u"c2"_s;
    QTest::newRow("client home keeps the selection") << Role::Client << QStringList{u"c2"_s} << u"kept"_s;
}

void TestTrayMenu::conversationCommand()
{
    QFETCH(Role, role);
    QFETCH(QStringList, conversations);
    QFETCH(QString, selected);

    ChatState saved;
    saved.me = user(meID, u"Io"_s, role);
    for (const QString &id : conversations)
        saved.conversations.insert(id, conversation(id, 5));
    AppModelFixture fixture;
    AppModel &model = fixture.start(saved);
    model.setSelectedConversationID(u"kept"_s);
    // With no window at first, choose() has to open one, and only then can the conversation count
    // as read.
    fixture.windows.state = MainWindowHost::WindowState::Absent;
    TrayItem tray;
    MenuBarItem item(&model, &tray);

    item.choose(TrayMenuEntry::conversation(u"c2"_s, u"c2"_s));
    QCOMPARE(model.selectedConversationID(), selected);
    QCOMPARE(fixture.windows.shown, 1);
    // Shown by then, so it is read.
    QCOMPARE(model.session()->state().unreadCount(u"c2"_s), 0);
}

void TestTrayMenu::otherCommands()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start();
    TrayItem tray;
    MenuBarItem item(&model, &tray);
    QSignalSpy settings(&model, &AppModel::settingsRequested);

    item.choose(TrayMenuEntry::action(u"Impostazioni…"_s, Command::ShowSettings));
    QCOMPARE(settings.size(), 1);
    // Settings open without bringing up the main window. The counter adds up over the test, hence
    // 1 and then 2 below.
    QCOMPARE(fixture.windows.shown, 0);
    item.choose(TrayMenuEntry::action(u"Apri Quillo"_s, Command::ShowMainWindow));
    QCOMPARE(fixture.windows.shown, 1);
    // A click on the icon opens the window too.
    Q_EMIT tray.activated();
    QCOMPARE(fixture.windows.shown, 2);
}

void TestTrayMenu::followsTheSession()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(withUnread({3}));
    TrayItem tray;
    MenuBarItem item(&model, &tray);
    // Index 2 is the first line after the status and its separator. value() returns an empty
    // string while the list is still shorter, so the check retries instead of reading out of
    // range.
    QTRY_COMPARE(lines(tray.entries()).value(2), u"Chat 1 — 3 nuovi @c1"_s);

    // Read elsewhere: the menu follows.
    model.session()->markRead(u"c1"_s);
    QTRY_COMPARE(lines(tray.entries()).value(2), u"text:Nessun messaggio da leggere"_s);
}

void TestTrayMenu::oneIncomingMessage_data()
{
    QTest::addColumn<QList<qint64>>("unread");
    QTest::addColumn<QString>("conversationID");
    QTest::addColumn<bool>("readAtOnce");
    QTest::addColumn<int>("layoutUpdates");
    QTest::addColumn<int>("propertiesUpdates");
    // The lines that are new to the host; every other keeps its id.
    QTest::addColumn<QStringList>("newLines");

    // c1 is already on top, so only its label changes, from 2 to 3 unread: one properties signal,
    // no new layout, and the same id.
    QTest::newRow("one more in the newest conversation")
        << QList<qint64>{2, 3, 4} << u"c1"_s << false << 0 << 1 << QStringList();
    QTest::newRow("a conversation moves to the top")
        << QList<qint64>{2, 3, 4} << u"c3"_s << false << 1 << 0 << QStringList{u"Chat 3 — 5 nuovi"_s};
    // The line saying there is nothing to read gives way to a conversation, which must come with
    // an id of its own.
    QTest::newRow("the first message to read")
        << QList<qint64>{0, 0} << u"c2"_s << false << 1 << 0 << QStringList{u"Chat 2 — 1 nuovo"_s};
    // c9 goes from read to one unread and takes the top; Chat 8, now ninth, drops off the end.
    QTest::newRow("a ninth conversation takes the eighth's place")
        << QList<qint64>{2, 3, 4, 5, 6, 7, 8, 9, 0} << u"c9"_s << false << 1 << 0
        << QStringList{u"Chat 9 — 1 nuovo"_s};
    // The read mark moves along with the message, so the menu is identical and the host must hear
    // nothing.
    QTest::newRow("read at once, on screen") << QList<qint64>{2, 0} << u"c2"_s << true << 0 << 0 << QStringList();
}

void TestTrayMenu::oneIncomingMessage()
{
    QFETCH(QList<qint64>, unread);
    QFETCH(QString, conversationID);
    QFETCH(bool, readAtOnce);
    QFETCH(int, layoutUpdates);
    QFETCH(int, propertiesUpdates);
    QFETCH(QStringList, newLines);

    const ChatState before = withUnread(unread);
    const QList<TrayMenuEntry> after = menuOf(received(before, conversationID, readAtOnce));
    // Counted beforehand because items of earlier trays may still be listed; the new one is then
    // the last.
    const qsizetype registered = m_watcher->items().size();
    TrayItem tray;
    tray.setIcon(QIcon(QPixmap(16, 16)));
    tray.setEntries(menuOf(before));
    tray.show();
    QTRY_COMPARE(m_watcher->items().size(), registered + 1);
    Host host(m_watcher->items().constLast());
    // This read records the ids before the change. The one after setEntries() also brings in the
    // pending signals, which is why the counters are compared only after it.
    const QList<Line> first = host.read();
    QCOMPARE(labelsOf(first), labelsOf(menuOf(before)));

    tray.setEntries(after);
    const QList<Line> second = host.read();
    QCOMPARE(labelsOf(second), labelsOf(after));
    QCOMPARE(host.layoutUpdates, layoutUpdates);
    QCOMPARE(host.propertiesUpdates, propertiesUpdates);

    // Every line but the new ones keeps the id the host knew it by.
    QSet<int> knownIDs;
    for (const Line &line : first)
        knownIDs.insert(line.id);
    // Separators all share the label "---", so this map keeps just one of their ids; the check
    // below skips them for that reason.
    QHash<QString, int> idOf;
    for (const Line &line : first)
        idOf.insert(line.label, line.id);
    for (const Line &line : second) {
        if (newLines.contains(line.label)) {
            // An id the host already knew would make it take the new line for an old one.
            QVERIFY2(!knownIDs.contains(line.id), qPrintable(line.label));
        } else {
            QVERIFY2(knownIDs.contains(line.id), qPrintable(line.label));
            // A line whose label changed, such as a raised count, is not in the map; for it,
            // having a known id is all that is asked.
            if (line.label != u"---"_s && idOf.contains(line.label))
                QCOMPARE(line.id, idOf.value(line.label));
        }
    }
}

int main(int argc, char *argv[])
{
    // Declared before QApplication, which connects to a display when constructed, and so destroyed
    // after it. This order is why the test has its own main() instead of QTEST_MAIN.
    OwnDesktop desktop;
    if (!desktop.isRunning()) {
        std::fputs("No display or session bus of its own: Xvfb and dbus-daemon are needed.\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    TestTrayMenu test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_traymenu.moc"
