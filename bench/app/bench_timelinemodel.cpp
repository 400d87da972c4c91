// The message list of an open conversation while messages keep coming: the list holds
// its 200 newest messages of 300 cached, in an account of 1,000 conversations. In the
// order a session meets them, it measures what each change of the chat state costs the
// list's model: a message from the other side, one's own read mark that follows, the
// other side's read receipt, one's own message sent and then acknowledged, and a message
// in another conversation. Goal: an incoming message <= 100 us.
//
// Costs are the thread's own processor time. Run by hand, from a Release build:
// build-release/bench/bench_timelinemodel [rounds]. It builds against older programs too.

#include "controllers/TimelineModel.h"
#include "model/AppModel.h"
#include "session/ChatSession.h"
#include "support/Identifier.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int conversationCount = 1000;
constexpr int cachedInOpen = 300;
constexpr int userCount = 60;
constexpr qint64 minuteMs = 60'000;

double threadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

const QStringList texts{
    u"Buongiorno, avete ricevuto le planimetrie che vi ho mandato?"_s,
    u"Entro domani vi mandiamo il preventivo aggiornato."_s,
    u"Perfetto, così possiamo anticipare il sopralluogo a giovedì."_s,
    u"La stampante di rete non risponde più da stamattina."_s,
    u"Grazie per l'aiuto, ora funziona tutto!"_s,
};

// Signed in as staff, in the direct conversation of a company with two people: runs of
// one author a minute apart, a few hours between runs, now and then a reply or a reaction.
struct Account {
    ChatState state;
    QString open;
    QList<QString> clientIDs;
    QRandomGenerator random{11};
    // Far enough back that every message of the run is older than one sent now.
    qint64 sentMs = QDateTime::currentMSecsSinceEpoch() - 90 * 24 * 3600'000LL;

    Account()
    {
        for (int i = 0; i < userCount; ++i) {
            User user{makeID(), u"Persona %1"_s.arg(i), std::nullopt, i < 10 ? Role::Staff : Role::Client,
                      std::nullopt, false, std::nullopt};
            if (user.role == Role::Client)
                user.clientID = u"azienda-%1"_s.arg((i - 10) / 2);
            state.users.insert(user.id, user);
            if (user.clientID == u"azienda-0"_s)
                clientIDs.append(user.id);
        }
        state.me = *std::find_if(state.users.cbegin(), state.users.cend(),
                                 [](const User &user) { return user.role == Role::Staff; });
        for (int c = 0; c < conversationCount; ++c) {
            Conversation conversation;
            conversation.id = u"conversazione-%1"_s.arg(c, 4, 10, QChar(u'0'));
            conversation.clientID = u"azienda-%1"_s.arg(c % 25);
            conversation.title = u"Cliente %1"_s.arg(c);
            state.conversations.insert(conversation.id, conversation);
        }
        open = state.conversations.firstKey();
        for (const Conversation &conversation : std::as_const(state.conversations)) {
            if (conversation.id != open)
                receive(conversation.id, state.me->id);
        }
        QString author = clientIDs.first();
        for (int i = 0; i < cachedInOpen; ++i) {
            if (random.bounded(3) == 0)
                author = random.bounded(2) ? state.me->id : clientIDs.at(random.bounded(2));
            receive(open, author);
        }
        Conversation &conversation = state.conversations[open];
        conversation.reads.insert(clientIDs.first(), conversation.lastSeq - 3);
        conversation.delivered.insert(clientIDs.first(), conversation.lastSeq);
    }

    ChatMessage next(const QString &conversationID, const QString &authorID)
    {
        sentMs = std::min(sentMs + (random.bounded(12) == 0 ? 3 * 3600'000 : minuteMs),
                          QDateTime::currentMSecsSinceEpoch() - minuteMs);
        const qint64 seq = state.conversations.value(conversationID).lastSeq + 1;
        ChatMessage message;
        message.id = makeID();
        message.clientID = makeID();
        message.conversationID = conversationID;
        message.seq = seq;
        message.authorID = authorID;
        message.text = texts.at(random.bounded(texts.size()));
        message.sentAt = QDateTime::fromMSecsSinceEpoch(sentMs, Qt::UTC);
        if (seq % 10 == 0 && seq > 5)
            message.replyToSeq = seq - 3;
        if (seq % 7 == 0)
            message.reactions = {Reaction{u"👍"_s, {authorID}}};
        return message;
    }

    void receive(const QString &conversationID, const QString &authorID)
    {
        state.insert(next(conversationID, authorID));
    }
};

struct Samples {
    explicit Samples(const char *what)
        : what(what)
    {
    }

    const char *what;
    std::vector<double> values;

    void report(double goal = 0) const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        std::printf("  %-44s median %8.1f us  p99 %8.1f us", what, median, p99);
        if (goal > 0)
            std::printf("  (goal <= %.0f us: %s)", goal, median <= goal ? "met" : "missed");
        std::printf("\n");
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;

    Account account;
    TimelineModel model;
    model.setConversationID(account.open);
    model.componentComplete();
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, [&] { ++resets; });

    double start = threadMicroseconds();
    model.showState(account.state);
    std::printf("Message list: %d rows of %d cached messages, %d conversations, %d rounds\n", model.rowCount(),
                cachedInOpen, conversationCount, rounds);
    std::printf("  first build                                  %8.1f us\n", threadMicroseconds() - start);

    const auto measure = [&](Samples &samples) {
        const double begin = threadMicroseconds();
        model.showState(account.state);
        samples.values.push_back(threadMicroseconds() - begin);
    };
    Samples incoming{"incoming message"}, ownMark{"own read mark that follows"}, receipt{"read receipt"},
        sent{"own message sent"}, acknowledged{"own message acknowledged"}, elsewhere{"message in another conversation"};
    const QString other = std::next(account.state.conversations.cbegin())->id;
    for (int round = 0; round < rounds; ++round) {
        const QString &client = account.clientIDs.at(round % 2);
        account.receive(account.open, client);
        measure(incoming);
        account.state.markRead(account.open);
        measure(ownMark);

        Conversation &conversation = account.state.conversations[account.open];
        conversation.reads.insert(client, conversation.lastSeq);
        conversation.delivered.insert(client, conversation.lastSeq);
        measure(receipt);

        if (round % 4 == 0) {
            const PendingMessage pending = *account.state.makePending(texts.first(), account.open, std::nullopt);
            measure(sent);
            ChatMessage stored = account.next(account.open, account.state.me->id);
            stored.clientID = pending.clientID;
            stored.text = pending.text;
            account.state.insert(stored);
            measure(acknowledged);
        }

        account.receive(other, client);
        measure(elsewhere);
    }

    incoming.report(100);
    ownMark.report();
    receipt.report();
    sent.report();
    acknowledged.report();
    elsewhere.report();
    std::printf("  %d rows at the end, %d resets\n", model.rowCount(), resets);
    return resets == 0 ? 0 : 1;
}
