// The composer: drafts kept as typed, sending and what a refused send leaves, the
// keys of the field, reply and edit modes with their texts, the length limit, and an
// edit save that ends late.

#include "ChatFixture.h"
#include "controllers/ComposerController.h"
#include "session/ChatSession.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A composer opened over a conversation of four known messages: seq 1 from Anna, 2 and 3 the
// user's own, 4 from Anna. The tests build message keys from these numbers. The fixture is
// declared before the composer, so the composer is destroyed first, while the model it was given
// still exists.
struct Composing {
    ChatFixture fixture;
    ComposerController composer;

    explicit Composing(const QString &conversationID = QStringLiteral("c"))
    {
        QVERIFY(fixture.start(0, 0));
        fixture.receive(u"da Anna"_s);
        fixture.receive(u"mio vecchio"_s, u"me"_s);
        fixture.receive(u"mio recente"_s, u"me"_s);
        fixture.receive(u"ultima di Anna"_s);
        // Runs the event loop until all four messages are in the state; without it a test could
        // ask for the key of a message that has not come yet. The wait is on "c" even when the
        // composer is to open another conversation.
        QVERIFY(QTest::qWaitFor([&] { return fixture.session()->state().messagesIn(u"c"_s).size() == 4; }));
        composer.setModel(fixture.model());
        composer.setConversationID(conversationID);
    }
    ChatSession *session() const { return fixture.session(); }
    qsizetype queued() const { return session()->state().outbox.size(); }
    // Rebuilds the key by which the composer names a message: (3, "me") gives "mine:peer-3", (1,
    // "u2") gives "from:u2:peer-1". Both arguments must fit the message meant, since the author is
    // part of the key.
    static QString keyOf(qint64 seq, const QString &author)
    {
        return (author == u"me"_s ? u"mine:peer-"_s : u"from:"_s + author + u":peer-"_s) + QString::number(seq);
    }
};

} // namespace

class TestComposerController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void draftsKeepTheTextAsTyped();
    void sending();
    void refusedSendKeepsTheText_data();
    void refusedSendKeepsTheText();
    void keys_data();
    void keys();
    void modes();
    void limit_data();
    void limit();
    void lateSaveEndsOnlyItsOwnEdit();
};

void TestComposerController::draftsKeepTheTextAsTyped()
{
    Composing composing;
    composing.composer.setText(u"  ciao \n"_s);
    QCOMPARE(composing.fixture.model()->draft(u"c"_s), u"  ciao \n"_s);
    QCOMPARE(composing.composer.text(), u"  ciao \n"_s);
    QTRY_VERIFY(composing.fixture.app().transport->last()->sentTypes().contains(u"typing"_s));

    // A new composer for the conversation finds the draft again.
    ComposerController again;
    // The two composers share only the model, so the text shown here can only come from the draft
    // kept there, blanks and line feed included.
    again.setModel(composing.fixture.model());
    again.setConversationID(u"c"_s);
    QCOMPARE(again.text(), u"  ciao \n"_s);
}

void TestComposerController::sending()
{
    Composing composing;
    ComposerController &composer = composing.composer;
    QSignalSpy sent(&composer, &ComposerController::sent);
    composer.reply(Composing::keyOf(1, u"u2"_s));
    QCOMPARE(composer.bannerTitle(), u"Rispondi a Anna Bianchi"_s);
    composer.setText(u"  risposta  "_s);
    // An accepted submit emits sent, empties the draft, closes the reply banner and queues the
    // message. The checks follow with no wait, so the message is still in the outbox when it is
    // read.
    composer.submit();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(composing.fixture.model()->draft(u"c"_s), QString());
    QVERIFY(!composer.hasBanner());
    const QList<PendingMessage> outbox = composing.session()->state().outbox;
    QCOMPARE(outbox.size(), 1);
    // The outer blanks, which a draft keeps, are cut on sending: "  risposta  " is queued as
    // "risposta".
    QCOMPARE(outbox.first().text, u"risposta"_s);
    QCOMPARE(outbox.first().replyToSeq, std::optional<qint64>(1));
}

void TestComposerController::refusedSendKeepsTheText_data()
{
    QTest::addColumn<QString>("conversationID");
    QTest::addColumn<QString>("text");

    QTest::newRow("unknown conversation") << u"sparita"_s << u"ciao"_s;
    QTest::newRow("over the limit") << u"c"_s << QString(4001, u'x');
}

// A refused submit must lose nothing: no message is queued, sent stays silent, and both the field
// and the draft under this conversation's ID still hold the full text.
void TestComposerController::refusedSendKeepsTheText()
{
    QFETCH(QString, conversationID);
    QFETCH(QString, text);
    Composing composing(conversationID);
    ComposerController &composer = composing.composer;
    QSignalSpy sent(&composer, &ComposerController::sent);
    composer.setText(text);
    composer.submit();
    QCOMPARE(composing.queued(), 0);
    QCOMPARE(sent.size(), 0);
    QCOMPARE(composer.text(), text);
    QCOMPARE(composing.fixture.model()->draft(conversationID), text);
}

void TestComposerController::keys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("composing");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("queued");
    QTest::addColumn<bool>("editing");

    using C = ComposerController;
    const int none = Qt::NoModifier;
    QTest::newRow("Return sends") << u"ciao"_s << int(Qt::Key_Return) << none << false << int(C::Handled) << 1 << false;
    // The keypad's Enter has its own key code and carries KeypadModifier, so sending cannot depend
    // on there being no modifier at all.
    QTest::newRow("keypad Enter sends") << u"ciao"_s << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false
                                        << int(C::Handled) << 1 << false;
    QTest::newRow("Alt+Return breaks the line") << u"ciao"_s << int(Qt::Key_Return) << int(Qt::AltModifier) << false
                                                << int(C::LineBreak) << 0 << false;
    QTest::newRow("Shift+Return breaks the line") << u"ciao"_s << int(Qt::Key_Return) << int(Qt::ShiftModifier)
                                                  << false << int(C::LineBreak) << 0 << false;
    // While an input method is composing, Return belongs to the unfinished word: the key counts as
    // handled, but nothing is queued.
    QTest::newRow("Return while composing") << u"ciao"_s << int(Qt::Key_Return) << none << true << int(C::Handled)
                                            << 0 << false;
    QTest::newRow("Return with blanks only") << u" \n "_s << int(Qt::Key_Return) << none << false << int(C::Handled)
                                             << 0 << false;
    QTest::newRow("Escape without a target") << u"ciao"_s << int(Qt::Key_Escape) << none << false
                                             << int(C::Ignored) << 0 << false;
    // Two blanks count as an empty field, so Up opens an edit; in the next row real text leaves
    // the key to the caret.
    QTest::newRow("Up in an empty field edits") << u"  "_s << int(Qt::Key_Up) << none << false << int(C::Handled) << 0
                                                << true;
    QTest::newRow("Up over text moves the caret") << u"ciao"_s << int(Qt::Key_Up) << none << false
                                                  << int(C::Ignored) << 0 << false;
}

void TestComposerController::keys()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, composing);
    QFETCH(int, result);
    QFETCH(int, queued);
    QFETCH(bool, editing);
    // Named fixture because QFETCH has already declared a local called composing, the input
    // method's flag.
    Composing fixture;
    fixture.composer.setText(text);
    QCOMPARE(fixture.composer.handleKey(key, modifiers, composing), result);
    QCOMPARE(fixture.queued(), queued);
    QCOMPARE(fixture.composer.isEditing(), editing);
}

// One composer walks through the modes, each step starting from what the one before left, so the
// order matters. The draft "bozza" is cleared before the edit begins; otherwise the later check
// for an empty draft would find it.
void TestComposerController::modes()
{
    Composing composing;
    ComposerController &composer = composing.composer;
    QCOMPARE(composer.placeholder(), u"Scrivi un messaggio"_s);
    QCOMPARE(composer.sendHelp(), u"Invia (Invio). Per andare a capo: Alt+Invio."_s);
    QCOMPARE(composer.sendLabel(), u"Invia"_s);
    composer.setText(u"bozza"_s);

    // Up edits the newest own message, skipping newer ones of others.
    composer.setText({});
    QVERIFY(composer.editLast());
    // Seq 4 is newer but Anna's, so the choice falls on seq 3, and not on seq 2, the older own
    // message.
    QCOMPARE(composer.editingKey(), Composing::keyOf(3, u"me"_s));
    QCOMPARE(composer.text(), u"mio recente"_s);
    QCOMPARE(composer.bannerTitle(), u"Modifica messaggio"_s);
    QCOMPARE(composer.placeholder(), u"Correggi il messaggio"_s);
    QCOMPARE(composer.sendLabel(), u"Salva"_s);
    QCOMPARE(composer.sendHelp(), u"Salva la modifica (Invio)"_s);

    // Typing while editing leaves the draft alone; the same message again keeps the text.
    composer.setText(u"mio corretto"_s);
    QCOMPARE(composing.fixture.model()->draft(u"c"_s), QString());
    composer.edit(Composing::keyOf(3, u"me"_s));
    QCOMPARE(composer.text(), u"mio corretto"_s);

    // Submitting the unchanged text ends the edit without a request.
    composer.setText(u" mio recente "_s);
    // The comparison leaves out the outer blanks, so " mio recente " equals the stored text and
    // the edit is over at once, with nothing to wait for.
    composer.submit();
    QVERIFY(!composer.isEditing());

    composer.reply(Composing::keyOf(2, u"me"_s));
    QCOMPARE(composer.bannerTitle(), u"Rispondi a te stesso"_s);
    composer.edit(Composing::keyOf(2, u"me"_s));
    // Reply and edit exclude each other: opening the edit drops the reply target.
    QCOMPARE(composer.replyKey(), QString());
    // Escape tells whether it had a mode to leave: true for the open edit, false on the second
    // call, when no banner is left.
    QVERIFY(composer.handleEscape());
    QVERIFY(!composer.hasBanner());
    QVERIFY(!composer.handleEscape());
    // Others' messages cannot be edited.
    composer.edit(Composing::keyOf(1, u"u2"_s));
    QVERIFY(!composer.isEditing());
}

// The limit is 4000 characters, counted without the outer blanks: two spaces, 4000 letters and a
// line feed still fit. The emoji row swaps one letter for the emoji, so 3999 letters and one emoji
// make 4000 again, although the string is longer than 4000 code units.
void TestComposerController::limit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("canSend");
    QTest::addColumn<QString>("warning");

    QTest::newRow("exactly the limit") << QString(4000, u'a') << true << QString();
    QTest::newRow("one over") << QString(4001, u'a') << false << u"Troppo lungo: 4001 caratteri su 4000"_s;
    QTest::newRow("blanks around do not count") << u"  "_s + QString(4000, u'a') + u"\n"_s << true << QString();
    // A family emoji of seven code points is one character.
    QTest::newRow("emoji count once") << QString(4000, u'a').replace(0, 1, u"👨‍👩‍👧"_s) << true << QString();
    // The count is written without a thousands separator: 4012, not 4.012.
    QTest::newRow("grouping never") << QString(4012, u'a') << false << u"Troppo lungo: 4012 caratteri su 4000"_s;
}

void TestComposerController::limit()
{
    QFETCH(QString, text);
    QFETCH(bool, canSend);
    QFETCH(QString, warning);
    Composing composing;
    composing.composer.setText(text);
    QCOMPARE(composing.composer.canSend(), canSend);
    QCOMPARE(composing.composer.overLimitText(), warning);
}

// The first save is still open when the user starts to edit another message. Its end must clear
// the saving state, yet neither close the new edit nor replace its text.
void TestComposerController::lateSaveEndsOnlyItsOwnEdit()
{
    Composing composing;
    ComposerController &composer = composing.composer;
    composer.edit(Composing::keyOf(3, u"me"_s));
    composer.setText(u"mio recente, corretto"_s);
    composer.submit();
    // No event loop has run since submit, so the save is still open; until it ends, sending is
    // blocked.
    QVERIFY(composer.isSaving());
    QVERIFY(!composer.canSend());

    // While the save is on its way, the user turns to another message.
    composer.edit(Composing::keyOf(2, u"me"_s));
    composer.setText(u"mio vecchio, in corso"_s);
    QTRY_VERIFY(!composer.isSaving());
    QCOMPARE(composer.editingKey(), Composing::keyOf(2, u"me"_s));
    QCOMPARE(composer.text(), u"mio vecchio, in corso"_s);

    // Its own save ends it.
    composer.submit();
    QTRY_VERIFY(!composer.isSaving());
    QVERIFY(!composer.isEditing());
    QCOMPARE(composer.failure(), QString());
}

QTEST_MAIN(TestComposerController)

#include "tst_composercontroller.moc"
