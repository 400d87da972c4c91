// The tray item: its menu for each state of the session, the unread total on its icon
// and in its tooltip, the menu it builds, and where its commands lead.

#include "AppModelFixture.h"
#include "ChatStateFixture.h"
#include "model/MenuBarContent.h"
#include "model/MenuBarItem.h"
#include "platform/TrayItem.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ChatStateFixture;
using Command = TrayMenuEntry::Command;

namespace {

const QStringList commands{u"Apri Quillo|Ctrl+O"_s, u"Impostazioni…|Ctrl+,"_s, u"---"_s, u"Esci da Quillo|Ctrl+Q"_s};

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
        made.reads.insert(meID, 20 - unread.at(i));
        ChatMessage last = message(id, 20);
        last.sentAt = at(12, 0, 0).addSecs(-i);
        made.lastMessage = last;
        state.conversations.insert(id, made);
    }
    return state;
}

} // namespace

class TestTrayMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
};

void TestTrayMenu::entries_data()
{
    QTest::addColumn<SessionPhase>("phase");
    QTest::addColumn<ChatState>("state");
    QTest::addColumn<QStringList>("expected");

    const QStringList signedOut = QStringList{u"text:Non hai effettuato l'accesso"_s, u"---"_s} + commands;
    QTest::newRow("signed out") << SessionPhase::signedOut() << ChatState() << signedOut;
    QTest::newRow("user not known yet") << SessionPhase::signedIn() << ChatState() << signedOut;
    QTest::newRow("upgrade required") << SessionPhase::upgradeRequired(12) << withUnread({1}) << signedOut;
    QTest::newRow("nothing to read")
        << SessionPhase::signedIn() << withUnread({0, 0})
        << QStringList{u"text:Anna Bianchi · collegato"_s, u"---"_s, u"text:Nessun messaggio da leggere"_s, u"---"_s}
               + commands;
    QTest::newRow("one and twelve")
        << SessionPhase::signedIn() << withUnread({0, 1, 12})
        << QStringList{u"text:Anna Bianchi · collegato"_s, u"---"_s, u"Chat 2 — 1 nuovo @c2"_s,
                       u"Chat 3 — 12 nuovi @c3"_s, u"---"_s}
               + commands;
    QStringList firstEight{u"text:Anna Bianchi · collegato"_s, u"---"_s};
    for (int i = 1; i <= 8; ++i)
        firstEight.append(u"Chat %1 — %2 nuovi @c%1"_s.arg(i).arg(i + 1));
    QTest::newRow("nine unread: the first eight") << SessionPhase::signedIn()
                                                  << withUnread({2, 3, 4, 5, 6, 7, 8, 9, 10})
                                                  << firstEight + QStringList{u"---"_s} + commands;
    QStringList ninthMoves = firstEight;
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

    const QList<TrayMenuEntry> menu = MenuBarContent::entries(SessionPhase::signedIn(), status, withUnread({}));
    QCOMPARE(menu.first().title, u"Anna Bianchi · "_s + word);
}

void TestTrayMenu::unreadTotal_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("toolTip");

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
    QVERIFY(!actions.at(0)->isEnabled());
    QVERIFY(actions.at(1)->isSeparator());
    QCOMPARE(actions.at(2)->text(), u"Ferri && Figli — 1 nuovo"_s);
    QVERIFY(actions.at(2)->isEnabled());
    QCOMPARE(actions.at(3)->shortcut(), QKeySequence(u"Ctrl+O"_s));

    QSignalSpy chosen(&tray, &TrayItem::chosen);
    actions.at(2)->trigger();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().value<TrayMenuEntry>(), entries.at(2));

    // The same list leaves the menu as it is.
    tray.setEntries(entries);
    QCOMPARE(tray.menu()->actions(), actions);
}

void TestTrayMenu::conversationCommand_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<QStringList>("conversations");
    QTest::addColumn<QString>("selected");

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
    QTRY_COMPARE(lines(tray.entries()).value(2), u"Chat 1 — 3 nuovi @c1"_s);

    // Read elsewhere: the menu follows.
    model.session()->markRead(u"c1"_s);
    QTRY_COMPARE(lines(tray.entries()).value(2), u"text:Nessun messaggio da leggere"_s);
}

QTEST_MAIN(TestTrayMenu)
#include "tst_traymenu.moc"
