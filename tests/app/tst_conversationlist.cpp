// The sidebar's list: the chat state's order, the filters, the search (case and accents
// ignored), what each row shows, and changes applied by key, never by a reset.

#include "AppModelFixture.h"
#include "MidnightZone.h"
#include "OrganizationFixture.h"
#include "controllers/ConversationListModel.h"
#include "session/ChatSession.h"
#include "text/DateLabels.h"
#include "theme/DeliveryState.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace OrganizationFixture;
using Filter = ConversationListModel::Filter;
using EmptyState = ConversationListModel::EmptyState;
using Style = ConversationListModel::PreviewStyle;

namespace {

// A user whose name has three parts, put into the group by withMessages, so that a preview can
// prove it shows the first part only: "Anna: ".
const QString anna = u"u-anna"_s;

// Reads the titles through data() and TitleRole, as a view does, in row order. A position in the
// result is therefore also a row number, which datesTurnAtMidnight relies on.
QStringList titles(const ConversationListModel &model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.data(model.index(row), ConversationListModel::TitleRole).toString());
    return shown;
}

// The organisation with one message in each conversation but Galli's: Rinaldi's oldest,
// then Conti's, then the group's. Galli's last message was never loaded.
ChatState withMessages(Role viewer = Role::Staff)
{
    ChatState state = organization(viewer);
    User annaMaria = person(anna, u"Anna Maria Rossi"_s, Role::Client, conti);
    state.users.insert(anna, annaMaria);
    state.conversations[group].memberIDs->append(anna);
    post(state, rinaldiChat, paolo, u"Buongiorno, avete ricevuto le planimetrie?"_s, minute(1));
    // Only the staff view gets messages in these two chats. operator[] would add a conversation
    // that the state does not hold, so a client's state is left alone here.
    if (viewer == Role::Staff) {
        post(state, contiChat, sara, u"La stampante non risponde"_s, minute(2));
        // Written straight into the conversation instead of through post, so it is known as the
        // last message without being among the loaded ones: a search for "preventivo" must not
        // find it. Its time, minute 0, puts Galli's chat below the others, and Giulia's read mark
        // of 7 on a last seq of 7 leaves nothing unread.
        ChatMessage unloaded;
        unloaded.conversationID = galliChat;
        unloaded.seq = 7;
        unloaded.authorID = giulia;
        unloaded.text = u"Vi mando il preventivo"_s;
        unloaded.sentAt = minute(0);
        state.conversations[galliChat].lastMessage = unloaded;
        state.conversations[galliChat].lastSeq = 7;
        state.conversations[galliChat].reads[giulia] = 7;
    }
    // The newest message, so the group heads the list; its "città" is what the search for "citta"
    // has to find.
    post(state, group, marco, u"Perfetto, in città siamo pronti."_s, minute(3));
    return state;
}

} // namespace

class TestConversationList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void order_data();
    void order();
    void filters_data();
    void filters();
    void search_data();
    void search();
    void preview_data();
    void preview();
    void badge_data();
    void badge();
    void onlineDot_data();
    void onlineDot();
    void filterLabels();
    void changesAreKeyed();
    void followsTheSession();
    void datesTurnAtMidnight();
};

// Qt Test runs this once before the other tests. The expected labels are Italian, so the default
// locale is fixed here and not taken from the machine.
void TestConversationList::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

// The rows set the sorting rules: the newer last message first, then the conversations without
// one. Ties go by title, with case ignored ("alfa" before "Bravo") and numbers by value ("Cliente
// 2" before "Cliente 10").
void TestConversationList::order_data()
{
    QTest::addColumn<QStringList>("conversations"); // "title" or "title@minute of its last message"
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("newest message first") << QStringList{u"Alfa@1"_s, u"Bravo@3"_s, u"Charlie@2"_s}
                                          << QStringList{u"Bravo"_s, u"Charlie"_s, u"Alfa"_s};
    QTest::newRow("without a message last, by title")
        << QStringList{u"Zeta"_s, u"alfa"_s, u"Beta@1"_s} << QStringList{u"Beta"_s, u"alfa"_s, u"Zeta"_s};
    QTest::newRow("numbers by value") << QStringList{u"Cliente 10"_s, u"Cliente 2"_s, u"Cliente 1"_s}
                                      << QStringList{u"Cliente 1"_s, u"Cliente 2"_s, u"Cliente 10"_s};
    QTest::newRow("same time, by title") << QStringList{u"Bravo@5"_s, u"alfa@5"_s, u"Delta@4"_s}
                                         << QStringList{u"alfa"_s, u"Bravo"_s, u"Delta"_s};
}

void TestConversationList::order()
{
    QFETCH(QStringList, conversations);
    QFETCH(QStringList, expected);

    ChatState state;
    state.me = person(giulia, u"Giulia Ferraris"_s, Role::Staff);
    for (qsizetype i = 0; i < conversations.size(); ++i) {
        // "Alfa@1" splits into the title and the minute of its message. A title without "@" gives
        // a single part, and then no message is posted.
        const QStringList parts = conversations.at(i).split(u'@');
        const QString id = u"c"_s + QString::number(i);
        state.conversations.insert(id, direct(id, id, parts.first()));
        if (parts.size() == 2)
            post(state, id, giulia, u"ciao"_s, minute(parts.last().toInt()));
    }
    ConversationListModel model;
    model.update(state);
    QCOMPARE(titles(model), expected);
    // The list must also agree with the state's own sorting, not only with the titles written in
    // the test row, so that the two orders cannot drift apart.
    const QList<Conversation> sorted = state.sortedConversations();
    for (qsizetype i = 0; i < sorted.size(); ++i)
        QCOMPARE(titles(model).at(i), sorted.at(i).title);
}

void TestConversationList::filters_data()
{
    QTest::addColumn<ChatState>("state");
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<EmptyState>("empty");

    const ChatState state = withMessages();
    // A copy in which Giulia has read each conversation up to its last seq, so the unread filter
    // has nothing to show.
    ChatState allRead = state;
    for (Conversation &conversation : allRead.conversations)
        conversation.reads[giulia] = conversation.lastSeq;
    ChatState noGroup = state;
    noGroup.conversations.remove(group);

    QTest::newRow("all") << state << Filter::All
                         << QStringList{u"Cantiere via Roma"_s, u"Studio Conti"_s, u"Edilizia Rinaldi"_s,
                                        u"Ferramenta Galli"_s}
                         << EmptyState::NotEmpty;
    // Galli's chat is absent because it is read up to seq 7, its last.
    QTest::newRow("unread") << state << Filter::Unread
                            << QStringList{u"Cantiere via Roma"_s, u"Studio Conti"_s, u"Edilizia Rinaldi"_s}
                            << EmptyState::NotEmpty;
    QTest::newRow("groups") << state << Filter::Groups << QStringList{u"Cantiere via Roma"_s}
                            << EmptyState::NotEmpty;
    // An empty list gives a reason that depends on the filter in use: all read, no groups, or no
    // clients.
    QTest::newRow("unread, all read") << allRead << Filter::Unread << QStringList() << EmptyState::AllRead;
    QTest::newRow("groups, none") << noGroup << Filter::Groups << QStringList() << EmptyState::NoGroups;
    QTest::newRow("all, none") << ChatState() << Filter::All << QStringList() << EmptyState::NoClients;
}

void TestConversationList::filters()
{
    QFETCH(ChatState, state);
    QFETCH(Filter, filter);
    QFETCH(QStringList, expected);
    QFETCH(EmptyState, empty);

    ConversationListModel model;
    model.update(state);
    // Set after update, so the filter has to work on rows that are already in the list.
    model.setFilter(filter);
    QCOMPARE(titles(model), expected);
    QCOMPARE(model.emptyState(), empty);
}

void TestConversationList::search_data()
{
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<EmptyState>("empty");

    const QString cantiere = u"Cantiere via Roma"_s;
    // Neither the group's title nor its message contains "conti"; it is found through a member's
    // name.
    QTest::newRow("title, and a member's name") << Filter::All << u"conti"_s
                                                << QStringList{cantiere, u"Studio Conti"_s} << EmptyState::NotEmpty;
    QTest::newRow("a client's name: the group and the company")
        << Filter::All << u"paolo"_s << QStringList{cantiere, u"Edilizia Rinaldi"_s} << EmptyState::NotEmpty;
    // A staff member's name is matched in the group but not in the companies' chats, unlike the
    // client's name in the row above.
    QTest::newRow("a staff member's name: groups only") << Filter::All << u"Marco"_s << QStringList{cantiere}
                                                        << EmptyState::NotEmpty;
    QTest::newRow("a loaded message") << Filter::All << u"planimetrie"_s << QStringList{u"Edilizia Rinaldi"_s}
                                      << EmptyState::NotEmpty;
    QTest::newRow("capitals") << Filter::All << u"STAMPANTE"_s << QStringList{u"Studio Conti"_s}
                              << EmptyState::NotEmpty;
    QTest::newRow("accents") << Filter::All << u"citta"_s << QStringList{cantiere} << EmptyState::NotEmpty;
    // Blanks are cut at both ends, and the tab and the no-break space count as blanks.
    QTest::newRow("blanks around") << Filter::All << u" \tplanimetrie\u00a0"_s
                                   << QStringList{u"Edilizia Rinaldi"_s} << EmptyState::NotEmpty;
    QTest::newRow("blanks only") << Filter::All << u"   "_s
                                 << QStringList{cantiere, u"Studio Conti"_s, u"Edilizia Rinaldi"_s,
                                                u"Ferramenta Galli"_s}
                                 << EmptyState::NotEmpty;
    // The word stands in Galli's last message, but that message is not among the loaded ones, and
    // those are what the search goes through.
    QTest::newRow("a message never loaded") << Filter::All << u"preventivo"_s << QStringList()
                                            << EmptyState::NoSearchResults;
    QTest::newRow("the outbox") << Filter::All << u"fattura"_s << QStringList() << EmptyState::NoSearchResults;
    QTest::newRow("with the filter") << Filter::Groups << u"conti"_s << QStringList{cantiere}
                                     << EmptyState::NotEmpty;
    QTest::newRow("blanks leaving nothing name the search") << Filter::Groups << u" "_s << QStringList{cantiere}
                                                            << EmptyState::NotEmpty;
}

void TestConversationList::search()
{
    QFETCH(Filter, filter);
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    QFETCH(EmptyState, empty);

    ChatState state = withMessages();
    // A message still waiting to be sent: the search for "fattura" must come back empty in spite
    // of it.
    state.outbox.append(PendingMessage{u"p1"_s, galliChat, u"Ecco la fattura"_s, minute(9), std::nullopt, std::nullopt});
    ConversationListModel model;
    model.update(state);
    model.setFilter(filter);
    model.setSearch(search);
    QCOMPARE(titles(model), expected);
    QCOMPARE(model.emptyState(), empty);

    // With nothing left by the filter, a typed search still names itself.
    for (Conversation &conversation : state.conversations)
        conversation.reads[giulia] = conversation.lastSeq;
    // This half runs for each row, those with blanks only included. With everything read and the
    // unread filter on, the empty state must be NoSearchResults as long as the search field holds
    // something, even one blank, and AllRead once it is cleared.
    model.update(state);
    model.setFilter(Filter::Unread);
    QCOMPARE(model.emptyState(), EmptyState::NoSearchResults);
    model.setSearch({});
    QCOMPARE(model.emptyState(), EmptyState::AllRead);
}

// Typing takes the place of the message and hides the ticks. A first name stands before the text
// in a group, and before a colleague's text when staff look at a company's chat; it is left out
// for one's own messages, for the company's client, for an unknown author and for staff seen by
// the client.
void TestConversationList::preview_data()
{
    QTest::addColumn<QString>("conversationID");
    QTest::addColumn<Role>("viewer");
    QTest::addColumn<QString>("authorID"); // empty: no message
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("typing");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<Style>("style");
    QTest::addColumn<bool>("ticks");

    const QString text = u"Ci vediamo lunedì"_s;
    QTest::newRow("no message") << galliChat << Role::Staff << QString() << false << text << QStringList()
                                << u"Nessun messaggio"_s << Style::NoMessagePreview << false;
    QTest::newRow("own message") << rinaldiChat << Role::Staff << giulia << false << text << QStringList() << text
                                 << Style::MessagePreview << true;
    QTest::newRow("own message, someone typing")
        << rinaldiChat << Role::Staff << giulia << false << text << QStringList{paolo}
        << u"Paolo sta scrivendo…"_s << Style::TypingPreview << false;
    // Sara is listed first, yet Marco is shown: the choice goes by name, not by the order given.
    QTest::newRow("two typing: the first by name")
        << group << Role::Staff << sara << false << text << QStringList{sara, marco} << u"Marco sta scrivendo…"_s
        << Style::TypingPreview << false;
    QTest::newRow("group, a member of three names")
        << group << Role::Staff << anna << false << text << QStringList() << u"Anna: "_s + text
        << Style::MessagePreview << false;
    QTest::newRow("group, one's own") << group << Role::Staff << giulia << false << text << QStringList() << text
                                      << Style::MessagePreview << true;
    QTest::newRow("company, the client, seen by staff")
        << rinaldiChat << Role::Staff << paolo << false << text << QStringList() << text << Style::MessagePreview
        << false;
    QTest::newRow("company, a colleague, seen by staff")
        << rinaldiChat << Role::Staff << marco << false << text << QStringList() << u"Marco: "_s + text
        << Style::MessagePreview << false;
    QTest::newRow("company, staff, seen by the client")
        << rinaldiChat << Role::Client << marco << false << text << QStringList() << text << Style::MessagePreview
        << false;
    QTest::newRow("company, an unknown author") << rinaldiChat << Role::Staff << u"u-gone"_s << false << text
                                                << QStringList() << text << Style::MessagePreview << false;
    QTest::newRow("line feeds") << rinaldiChat << Role::Staff << paolo << false << u"riga uno\nriga due"_s
                                << QStringList() << u"riga uno riga due"_s << Style::MessagePreview << false;
    // Deletion replaces the text but keeps the author's name in front and, in the next row, the
    // ticks of one's own message.
    QTest::newRow("deleted, by a member") << group << Role::Staff << sara << true << text << QStringList()
                                          << u"Sara: Messaggio eliminato"_s << Style::DeletedPreview << false;
    QTest::newRow("deleted, one's own") << rinaldiChat << Role::Staff << giulia << true << text << QStringList()
                                        << u"Messaggio eliminato"_s << Style::DeletedPreview << true;
}

void TestConversationList::preview()
{
    QFETCH(QString, conversationID);
    QFETCH(Role, viewer);
    QFETCH(QString, authorID);
    QFETCH(bool, deleted);
    QFETCH(QString, text);
    QFETCH(QStringList, typing);
    QFETCH(QString, preview);
    QFETCH(Style, style);
    QFETCH(bool, ticks);

    ChatState state = withMessages(viewer);
    // The last message set by withMessages is taken away first, so the preview depends on this
    // row's data alone and "no message" really has none.
    state.conversations[conversationID].lastMessage.reset();
    if (!authorID.isEmpty()) {
        ChatMessage last = post(state, conversationID, authorID, text, minute(10));
        if (deleted) {
            // last is a copy, so marking it as deleted does not reach the state until it is put
            // back as the conversation's last message.
            last.deletedAt = minute(11);
            state.conversations[conversationID].lastMessage = last;
        }
    }
    // One time serves both the typing entries, which expire 5 s after it, and the update below, so
    // a slow machine cannot let them expire in between.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString &typer : typing)
        state.typing[conversationID].insert(typer, now.addSecs(5));

    ConversationListModel model;
    model.update(state, now);
    const ConversationListModel::Row *row = model.row(conversationID);
    // row() gives a pointer, so a null one has to stop the test before the fields are read.
    QVERIFY(row);
    QCOMPARE(row->preview, preview);
    QCOMPARE(row->previewStyle, style);
    QCOMPARE(row->showsTicks, ticks);
    QCOMPARE(row->timeLabel.isEmpty(), authorID.isEmpty());
}

// The badge is empty at 0 and stays at "99+" from 100 on, while the label keeps the exact number.
void TestConversationList::badge_data()
{
    QTest::addColumn<qint64>("unread");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("label");

    QTest::newRow("none") << qint64(0) << QString() << u"0 da leggere"_s;
    QTest::newRow("99") << qint64(99) << u"99"_s << u"99 da leggere"_s;
    QTest::newRow("100") << qint64(100) << u"99+"_s << u"100 da leggere"_s;
    QTest::newRow("2500") << qint64(2500) << u"99+"_s << u"2500 da leggere"_s;
}

void TestConversationList::badge()
{
    QFETCH(qint64, unread);
    QFETCH(QString, badge);
    QFETCH(QString, label);

    ChatState state = organization();
    state.conversations[galliChat].lastSeq = 3000;
    // Unread is the last seq less the viewer's read mark: for 2500 the mark is set to 500, and
    // 3000 less 500 gives 2500 again.
    state.conversations[galliChat].reads[giulia] = 3000 - unread;
    ConversationListModel model;
    model.update(state);
    const QModelIndex index = model.index(model.rowOf(galliChat));
    QCOMPARE(model.data(index, ConversationListModel::UnreadRole).toLongLong(), unread);
    QCOMPARE(model.data(index, ConversationListModel::BadgeRole).toString(), badge);
    QCOMPARE(model.data(index, ConversationListModel::UnreadLabelRole).toString(), label);
    QCOMPARE(model.data(index, ConversationListModel::TitleRole).toString(), u"Ferramenta Galli"_s);
}

// A group shows no dot even with members online. A company's chat shows one for its own client,
// also when that client is the one looking, but not for the client of another company.
void TestConversationList::onlineDot_data()
{
    QTest::addColumn<Role>("viewer");
    QTest::addColumn<QStringList>("online");
    QTest::addColumn<QString>("conversationID");
    QTest::addColumn<bool>("dot");

    QTest::newRow("group, members online") << Role::Staff << QStringList{marco, sara} << group << false;
    QTest::newRow("company, its client online") << Role::Staff << QStringList{paolo} << rinaldiChat << true;
    QTest::newRow("company, another's client online") << Role::Staff << QStringList{sara} << rinaldiChat << false;
    QTest::newRow("seen by its own client, online") << Role::Client << QStringList{paolo} << rinaldiChat << true;
}

void TestConversationList::onlineDot()
{
    QFETCH(Role, viewer);
    QFETCH(QStringList, online);
    QFETCH(QString, conversationID);
    QFETCH(bool, dot);

    ChatState state = organization(viewer);
    state.online = QSet<QString>(online.cbegin(), online.cend());
    ConversationListModel model;
    model.update(state);
    QCOMPARE(model.row(conversationID)->isOnline, dot);

    // A conversation of no company: the presence of staff other than oneself.
    state.conversations.insert(u"c-staff"_s, direct(u"c-staff"_s, {}, u"Interna"_s));
    // The reset leaves the client absent, not merely empty. The dot then depends on who else is
    // online: with the viewer alone there is none, and Marco's arrival brings it.
    state.conversations[u"c-staff"_s].clientID.reset();
    state.online = {state.me->id};
    model.update(state);
    QVERIFY(!model.row(u"c-staff"_s)->isOnline);
    state.online.insert(marco);
    model.update(state);
    QVERIFY(model.row(u"c-staff"_s)->isOnline);
}

void TestConversationList::filterLabels()
{
    QCOMPARE(ConversationListModel::filterLabels(), (QStringList{u"Tutte"_s, u"Da leggere"_s, u"Gruppi"_s}));
    QCOMPARE(ConversationListModel::filterNamed(u"Da leggere"_s), Filter::Unread);
    // The label must match exactly: a small first letter gives no filter at all rather than the
    // nearest one.
    QCOMPARE(ConversationListModel::filterNamed(u"da leggere"_s), std::nullopt);
}

void TestConversationList::changesAreKeyed()
{
    ConversationListModel model;
    // The tester checks the model's consistency as its signals arrive, so wrong row ranges in a
    // move or an insertion fail the test even where the spies count right.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    ChatState state = withMessages();
    model.update(state);
    // The four rows come in as one insertion, not as four.
    QCOMPARE(inserts.size(), 1);
    inserts.clear();

    // A new message takes its conversation to the top in one move; the row changes.
    post(state, galliChat, u"u-luca"_s, u"Grazie!"_s, minute(20));
    model.update(state);
    QCOMPARE(titles(model).first(), u"Ferramenta Galli"_s);
    QCOMPARE(moves.size(), 1);
    QVERIFY(inserts.isEmpty());
    QVERIFY(removes.isEmpty());
    QCOMPARE(changes.size(), 1);
    // The change is reported for row 0, the place the conversation has after its move.
    QCOMPARE(changes.first().at(0).value<QModelIndex>().row(), 0);

    // Nothing changed: nothing reported.
    changes.clear();
    moves.clear();
    model.update(state);
    QVERIFY(changes.isEmpty());
    QVERIFY(moves.isEmpty());

    // Read: the row changes in place.
    state.conversations[contiChat].reads[giulia] = state.conversations[contiChat].lastSeq;
    model.update(state);
    QCOMPARE(changes.size(), 1);
    QVERIFY(moves.isEmpty());

    // Changing the filter takes rows out and puts them back; the check on resets at the end covers
    // this step too.
    model.setFilter(Filter::Groups);
    QCOMPARE(titles(model), QStringList{u"Cantiere via Roma"_s});
    model.setFilter(Filter::All);
    state.conversations.remove(group);
    model.update(state);
    QCOMPARE(titles(model), (QStringList{u"Ferramenta Galli"_s, u"Studio Conti"_s, u"Edilizia Rinaldi"_s}));
    QVERIFY(resets.isEmpty());
}

void TestConversationList::followsTheSession()
{
    AppModelFixture fixture;
    AppModel &app = fixture.start(withMessages());
    ConversationListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setModel(&app);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.row(rinaldiChat)->unread, 1);

    app.session()->markRead(rinaldiChat);
    // Checked with no wait: the model has to follow the session's change before markRead returns.
    QCOMPARE(model.row(rinaldiChat)->unread, 0);
}

// "Ieri" and the weekdays count from today: they turn at midnight, when nothing else
// has changed.
void TestConversationList::datesTurnAtMidnight()
{
    // Comes first, so that the dates below are worked out with midnight about 2 s ahead. The value
    // is held until the test ends, though nothing reads it.
    const auto zone = midnightIn(std::chrono::seconds(2));
    ChatState state = withMessages();
    // A minute ago is still today while midnight is 2 s off, and yesterday once it has passed.
    const QDateTime sent = QDateTime::currentDateTimeUtc().addSecs(-60);
    post(state, rinaldiChat, paolo, u"A domani"_s, sent);
    AppModelFixture fixture;
    AppModel &app = fixture.start(state);
    ConversationListModel model;
    model.setModel(&app);
    // A persistent index keeps pointing at Rinaldi's row should the list move it while the test
    // waits.
    const QPersistentModelIndex row = model.index(titles(model).indexOf(u"Edilizia Rinaldi"_s));
    QCOMPARE(row.data(ConversationListModel::TimeLabelRole).toString(), DateLabels::timeLabel(sent));
    // The timer keeps whole seconds: room for a late shot on a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(row.data(ConversationListModel::TimeLabelRole).toString(), u"Ieri"_s, 10000);
}

// A core application is enough, since the model is read through data() without a view.
QTEST_GUILESS_MAIN(TestConversationList)
#include "tst_conversationlist.moc"
