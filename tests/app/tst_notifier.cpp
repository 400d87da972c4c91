// The notifier's rules: when it posts, what a notification says under the user's
// preferences, which notifications a read conversation takes away, and where a reply
// or a click goes.

#include "FakeNotificationService.h"
#include "model/Notifier.h"
#include "model/Preferences.h"
#include "model/ReplyPrompt.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the notifier over a fake service that records what is shown and closed and can play replies
// and clicks back. A test posts, then reads the service's record or the two lists that the
// callbacks fill. Setup declares the settings folder, the preferences and the service ahead of the
// notifier, which holds pointers to them, so the notifier is destroyed before they are. Except
// where the test is about its absence, configure() comes before the first post. The tests count on
// the fake numbering notifications from 1 in the order of posting.
struct Setup {
    QTemporaryDir folder;
    Preferences preferences{std::make_unique<QSettings>(folder.filePath(u"settings.ini"_s), QSettings::IniFormat)};
    FakeNotificationService service;
    Notifier notifier{&service, &preferences};
    QObject session; // the owner of the conversations
    QList<std::tuple<QObject *, QString, QString>> replies;
    QList<std::pair<QObject *, QString>> opened;

    Setup()
    {
        // The callbacks only record, so a test can check the owner and the order as well as the
        // text. They capture this, so a Setup has to stay where it was built.
        notifier.setOnReply([this](QObject *owner, const QString &conversationID, const QString &text) {
            replies.append({owner, conversationID, text});
        });
        notifier.setOnOpen([this](QObject *owner, const QString &conversationID) { opened.append({owner, conversationID}); });
    }

    // Title, sender and owner are fixed here. A test that needs another owner or no sender calls
    // the notifier directly.
    void post(const QString &conversationID, const QString &body = u"Ciao!"_s)
    {
        notifier.post(u"Orvel"_s, u"Anna Bianchi"_s, body, conversationID, &session);
    }
};

} // namespace

class TestNotifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingBeforeConfigure();
    void preferences_data();
    void preferences();
    void markupIsEscaped();
    void clearingByConversation();
    void repliesAndClicks();
    void replyWindowWhereTheDesktopHasNoReplyField();
    void configuringTwiceChangesNothing();
};

void TestNotifier::nothingBeforeConfigure()
{
    Setup setup;
    setup.post(u"c1"_s);
    QVERIFY(setup.service.shown.isEmpty());
    QVERIFY(!setup.notifier.isActive());
}

void TestNotifier::preferences_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("body"); // empty: nothing posted

    QTest::newRow("all on") << true << true << true << u"Anna Bianchi: Ciao!"_s;
    QTest::newRow("off") << false << true << true << u""_s;
    QTest::newRow("no preview") << true << false << true << u"Anna Bianchi: Nuovo messaggio"_s;
    QTest::newRow("silent") << true << true << false << u"Anna Bianchi: Ciao!"_s;
}

void TestNotifier::preferences()
{
    QFETCH(bool, enabled);
    QFETCH(bool, preview);
    QFETCH(bool, sound);
    QFETCH(QString, body);

    Setup setup;
    setup.notifier.configure();
    // The preferences change after configure(), so the row passes only if the notifier reads them
    // when it posts.
    setup.preferences.setNotificationsEnabled(enabled);
    setup.preferences.setNotificationPreview(preview);
    setup.preferences.setNotificationSound(sound);
    setup.post(u"c1"_s);
    if (body.isEmpty()) {
        QVERIFY(setup.service.shown.isEmpty());
        return;
    }
    QCOMPARE(setup.service.shown.size(), 1);
    // The row that posts nothing has returned by now, so first() has an element to refer to.
    const DesktopNotification &shown = setup.service.shown.first().notification;
    QCOMPARE(shown.summary, u"Orvel"_s);
    QCOMPARE(shown.body, body);
    QCOMPARE(shown.withSound, sound);
    QCOMPARE(shown.thread, u"c1"_s);
}

void TestNotifier::markupIsEscaped()
{
    Setup setup;
    setup.notifier.configure();
    // With markup supported, the characters of the message must arrive as entities, or the desktop
    // would take the typed <b> for formatting.
    setup.service.bodyMarkup = true;
    setup.post(u"c1"_s, u"<b>urgente</b> & presto"_s);
    QCOMPARE(setup.service.shown.first().notification.body,
             u"Anna Bianchi: &lt;b&gt;urgente&lt;/b&gt; &amp; presto"_s);
}

void TestNotifier::clearingByConversation()
{
    Setup setup;
    setup.notifier.configure();
    setup.post(u"c1"_s);
    setup.post(u"c1"_s);
    setup.post(u"c2"_s);
    QObject otherSession;
    // The fourth notification shares the conversation ID c1 with the first two but has another
    // owner.
    setup.notifier.post(u"Altro"_s, std::nullopt, u"Ciao"_s, u"c1"_s, &otherSession);

    // Both the conversation and the owner must match: 3 is another conversation and 4 another
    // owner, so only 1 and 2 are closed.
    setup.notifier.clearDelivered(u"c1"_s, &setup.session);
    QCOMPARE(setup.service.closedIDs, (QSet<uint>{1, 2}));
    // A conversation with no notifications closes nothing, so the set keeps its two IDs.
    setup.notifier.clearDelivered(u"c9"_s, &setup.session);
    QCOMPARE(setup.service.closedIDs.size(), 2);
    // Clearing everything crosses both conversations and owners.
    setup.notifier.clearAll();
    QCOMPARE(setup.service.closedIDs, (QSet<uint>{1, 2, 3, 4}));
}

void TestNotifier::repliesAndClicks()
{
    Setup setup;
    setup.notifier.configure();
    setup.post(u"c1"_s);
    setup.post(u"c2"_s);

    setup.service.reply(1, u"   "_s); // handed on as typed; the session drops it
    QCOMPARE(setup.replies.size(), 1);
    QCOMPARE(setup.replies.first(), std::make_tuple(&setup.session, u"c1"_s, u"   "_s));
    QVERIFY(setup.opened.isEmpty());

    setup.service.click(2);
    QCOMPARE(setup.opened, (QList<std::pair<QObject *, QString>>{{&setup.session, u"c2"_s}}));

    setup.service.click(77); // not one of ours
    // The ID is known here but the action is not, the reverse of the click before it. Neither may
    // open a conversation.
    Q_EMIT setup.service.actionInvoked(2, u"something-else"_s);
    QCOMPARE(setup.opened.size(), 1);
}

void TestNotifier::replyWindowWhereTheDesktopHasNoReplyField()
{
    Setup setup;
    setup.notifier.configure();
    // The reply field is withdrawn before the first post, so these notifications are answered
    // through the window.
    setup.service.inlineReply = false;
    setup.post(u"c1"_s);
    setup.post(u"c1"_s);
    setup.post(u"c2"_s);
    QObject otherSession;
    setup.notifier.post(u"Altro"_s, std::nullopt, u"Ciao"_s, u"c1"_s, &otherSession);
    QSignalSpy asked(&setup.notifier, &Notifier::replyRequested);
    // Notification 2 is the second of c1. Answering it must also take away notification 1, of the
    // same conversation and owner.
    Q_EMIT setup.service.actionInvoked(2, NotificationService::replyWindowAction);
    QCOMPARE(asked.size(), 1);
    auto *prompt = asked.first().first().value<ReplyPrompt *>();
    QCOMPARE(prompt->title(), u"Orvel"_s);
    prompt->send(u"Dalla finestra"_s);
    // The window's text reaches the same callback as a reply typed in the notification.
    QCOMPARE(setup.replies.first(), std::make_tuple(&setup.session, u"c1"_s, u"Dalla finestra"_s));
    // Answered, the conversation is read: its notifications go, the others stay.
    QCOMPARE(setup.service.closedIDs, (QSet<uint>{1, 2}));
}

void TestNotifier::configuringTwiceChangesNothing()
{
    Setup setup;
    setup.notifier.configure();
    setup.notifier.configure();
    setup.post(u"c1"_s);
    setup.service.click(1);
    // If the second configure() connected the signals again, one click would be recorded twice.
    QCOMPARE(setup.opened.size(), 1);
}

QTEST_GUILESS_MAIN(TestNotifier)
#include "tst_notifier.moc"
