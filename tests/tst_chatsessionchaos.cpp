// No message the user sends is lost or sent twice, while the peer drops the
// connection at random points.

#include "AwaitTask.h"
#include "ChatStateFixture.h"
#include "FakePeer.h"
#include "FakeTransport.h"
#include "ManualClock.h"
#include "MemorySessionStore.h"

#include "session/ChatSession.h"
#include "support/PendingEvents.h"

#include <QRandomGenerator>
#include <QTest>

using namespace ChatStateFixture;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// Runs one ChatSession against an in-memory peer, over a fake transport whose responder sometimes
// drops the connection before or after the peer answers. Sign-in happens on a quiet link; messages
// are then spread over several conversations while drops go on. Once the outbox is empty and the
// session's cache has caught up with the peer, both sides are compared by count, sequence number
// and text.
class TestChatSessionChaos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Coroutines left by a case end through queued events.
    void cleanup() { runPendingEvents(); }

    void everyMessageArrivesOnce()
    {
        constexpr int messageCount = 500;
        constexpr int conversationCount = 5;

        auto transport = std::make_shared<FakeTransport>();
        auto store = std::make_shared<MemorySessionStore>();
        FakePeer peer(user(meID));
        for (int c = 0; c < conversationCount; ++c)
            peer.conversations.insert(u"c%1"_s.arg(c), conversation(u"c%1"_s.arg(c)));
        // The fixed seed repeats the draws, but which frame meets which draw can still vary with
        // event timing.
        QRandomGenerator random(20261217);
        int drops = 0;
        bool chaos = false;
        transport->responder = [&](FakeConnection &connection, const ClientFrame &frame) {
            if (chaos && random.bounded(100) < 3) {
                ++drops;
                connection.drop(); // the request is lost
                return;
            }
            peer.answer(connection, frame);
            // Here the peer has already handled the frame, so a message sent again after this drop
            // is the case that could be stored twice.
            if (chaos && random.bounded(100) < 2) {
                ++drops;
                connection.drop(); // the answer may be lost
            }
        };

        ChatSession session(transport, store, ClientInfo{3, u"1.0"_s, 7, u"Linux"_s},
                            Backoff(Backoff::Seconds(0.001), Backoff::Seconds(0.005), 0), 20s, 15s, false,
                            std::make_shared<ManualClock>());
        const auto failure = AwaitTask::failureOf(
            session.signIn(u"anna@studio.example"_s, u"password"_s, QUrl(u"ws://127.0.0.1:1/ws"_s)));
        QVERIFY2(!failure, failure ? failure->what() : "");
        // Drops start only after sign-in, so a failure above can't come from them.
        chaos = true;

        for (int i = 0; i < messageCount; ++i) {
            session.sendMessage(u"messaggio %1"_s.arg(i), u"c%1"_s.arg(i % conversationCount));
            // Lets events run at i = 0, 7, 14 and so on, so drops and reconnects fall between
            // sends, not just after the loop.
            if (i % 7 == 0)
                QTest::qWait(1);
        }

        const auto settled = [&] {
            if (!session.state().outbox.isEmpty() || peer.stores.size() < messageCount)
                return false;
            // An empty outbox isn't enough: the cache may still lag behind the peer in some
            // conversation.
            for (auto it = peer.messages.cbegin(); it != peer.messages.cend(); ++it)
                if (session.state().messages.value(it.key()).size() != it.value().size())
                    return false;
            return true;
        };
        QVERIFY(QTest::qWaitFor(settled, 60000));
        // Without enough drops the checks below would pass without testing recovery.
        QVERIFY(drops > 10);

        QSet<QString> texts;
        for (int c = 0; c < conversationCount; ++c) {
            const QList<ChatMessage> cached = session.state().messages.value(u"c%1"_s.arg(c));
            QCOMPARE(cached.size(), messageCount / conversationCount);
            // With 500 messages in 5 conversations, each must hold exactly 1 to 100, without gaps
            // or repeats.
            QCOMPARE(seqs(cached), range(1, messageCount / conversationCount));
            for (const ChatMessage &message : cached)
                texts.insert(message.text);
        }
        // Each text carries its own i, so a lost or repeated message would leave fewer than 500
        // distinct texts.
        QCOMPARE(texts.size(), messageCount);
        QCOMPARE(peer.stores.size(), messageCount);
        for (auto it = peer.stores.cbegin(); it != peer.stores.cend(); ++it)
            QCOMPARE(it.value(), 1);
    }
};

QTEST_GUILESS_MAIN(TestChatSessionChaos)
#include "tst_chatsessionchaos.moc"
